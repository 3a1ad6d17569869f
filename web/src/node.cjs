// The engine in Node for CommonJS code: require('kestrow-web').startEngine
// gives the same engine as the module (node.mjs), which it loads on the first call.
exports.startEngine = (options) => import('./node.mjs').then((module) => module.startEngine(options));
