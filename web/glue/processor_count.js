// The processors the engine counts (std::thread::hardware_concurrency), in
// place of emscripten's own: in Node, those this process may run on
// (os.availableParallelism follows the affinity mask, as taskset sets it),
// where emscripten counts every processor of the machine; in a browser, what
// it tells (navigator.hardwareConcurrency).
mergeInto(LibraryManager.library, {
  emscripten_num_logical_cores: function () {
    if (typeof process === 'object' && process.versions && process.versions.node) {
      var os = require('os');
      return os.availableParallelism ? os.availableParallelism() : os.cpus().length;
    }
    return navigator['hardwareConcurrency'];
  },
});
