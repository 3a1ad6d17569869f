// The package as a project gets it: `npm pack` in web/, the tarball installed
// into a project made by `npm init -y` by npm offline (a local tarball without
// dependencies needs no registry), and there the READMEs' examples in Node
// as a module and as CommonJS, close() letting Node exit, "Threads"
// following the processors the process may use, `npx kestrow-uci`, the
// engine's files resolved through the package's exports, and pages bundled
// by esbuild by both of web/README.md's recipes, in headless Chromium
// isolated and not.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, extname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const WEB = fileURLToPath(new URL('..', import.meta.url));
const BUILT = ['kestrow-mt.wasm', 'kestrow-st.wasm', 'node.mjs', 'index.d.ts'].every((file) => existsSync(join(WEB, 'dist', file)));
const skip = BUILT ? false : 'web/dist is not built: run scripts/build-web.sh';
const CHROMIUM = [process.env.CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find((path) => path && existsSync(path));
// As root and on a machine without network, Chromium needs these.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const README_EXAMPLE = /```js\n(import \{ startEngine \} from 'kestrow-web';\n\nconst engine[^]*?)```/;
const COMMONJS_EXAMPLE = /```js\n(const \{ startEngine \} = require\('kestrow-web'\);[^]*?)```/;
const ENGINE_FILES = ['engine-worker.js', 'kestrow-mt.js', 'kestrow-mt.worker.js', 'kestrow-mt.wasm', 'kestrow-st.js', 'kestrow-st.wasm'];
const NPM_ENV = { ...process.env, npm_config_offline: 'true', npm_config_audit: 'false', npm_config_fund: 'false', npm_config_update_notifier: 'false' };

let scratch;
let project;

const run = (command, args, options = {}) =>
  execFileSync(command, args, { encoding: 'utf8', env: NPM_ENV, stdio: 'pipe', timeout: 300_000, ...options });

before(() => {
  if (skip) return;
  scratch = mkdtempSync(join(tmpdir(), 'kestrow-web-package-'));
  const [packed] = JSON.parse(run('npm', ['pack', '--json', '--pack-destination', scratch], { cwd: WEB }));
  project = join(scratch, 'project');
  mkdirSync(project);
  run('npm', ['init', '-y'], { cwd: project });
  run('npm', ['install', join(scratch, packed.filename)], { cwd: project });
});

after(() => scratch && rmSync(scratch, { recursive: true, force: true }));

const installed = (path = '') => join(project, 'node_modules', 'kestrow-web', path);

test('the installed package has its README, LICENSE, the fields a registry shows and every file its package.json names', { skip }, () => {
  const manifest = JSON.parse(readFileSync(installed('package.json'), 'utf8'));
  assert.equal(manifest.license, 'GPL-3.0-or-later');
  for (const field of ['author', 'homepage', 'repository', 'keywords']) assert.ok(manifest[field], field);
  const entries = Object.values(manifest.exports).flatMap((entry) => (typeof entry === 'string' ? [entry] : Object.values(entry)));
  const named = [manifest.types, manifest.main, manifest.bin['kestrow-uci'], ...entries.flatMap((entry) => (typeof entry === 'string' ? [entry] : Object.values(entry)))];
  for (const file of ['README.md', 'LICENSE', 'dist/package.json', ...named.filter((file) => !file.includes('*'))]) assert.ok(existsSync(installed(file)), file);
});

test('npm publish --dry-run finds nothing to warn about but the missing login', { skip }, () => {
  const result = spawnSync('npm', ['publish', '--dry-run'], { cwd: WEB, encoding: 'utf8', env: NPM_ENV, timeout: 300_000 });
  const warnings = result.stderr.split('\n').filter((line) => /warn/i.test(line) && !/requires you to be logged in/.test(line));
  assert.deepEqual(warnings, []);
});

test('the engine\'s files resolve through the package\'s exports, from CommonJS and from a module', { skip }, () => {
  const names = JSON.stringify(ENGINE_FILES.map((name) => `kestrow-web/dist/${name}`));
  const fromRequire = JSON.parse(run('node', ['-e', `console.log(JSON.stringify(${names}.map((name) => require.resolve(name))))`], { cwd: project }));
  const fromImport = JSON.parse(run('node', ['--input-type=module', '-e', `console.log(JSON.stringify(${names}.map((name) => import.meta.resolve(name))))`], { cwd: project }));
  assert.deepEqual(fromRequire, ENGINE_FILES.map((name) => installed(`dist/${name}`)));
  assert.deepEqual(fromImport, fromRequire.map((path) => pathToFileURL(path).href));
});

// Runs a script in the project; its lines.
const runScript = (name, text, args = []) => {
  writeFileSync(join(project, name), text);
  return run('node', [name, ...args], { cwd: project }).split('\n');
};
const answered = (lines) => lines.includes('uciok') && lines.some((line) => /^bestmove [a-h][1-8][a-h][1-8]/.test(line));

for (const readme of ['README.md', 'web/README.md']) {
  test(`the example of ${readme} runs in Node against the installed package, arguments of its own left to it`, { skip }, () => {
    const [, example] = readFileSync(new URL(`../../${readme}`, import.meta.url), 'utf8').match(README_EXAMPLE);
    const lines = runScript('example.mjs', example, ['--verbose', 'bench']);
    assert.ok(answered(lines), lines.join('\n'));
  });
}

test('the CommonJS example of web/README.md runs as index.js of a project made by npm init -y', { skip }, () => {
  assert.notEqual(JSON.parse(readFileSync(join(project, 'package.json'), 'utf8')).type, 'module', 'a CommonJS project');
  const [, example] = readFileSync(new URL('../README.md', import.meta.url), 'utf8').match(COMMONJS_EXAMPLE);
  const lines = runScript('index.js', example);
  assert.ok(answered(lines), lines.join('\n'));
});

test('close() ends either build during a search and Node exits; "Threads" follows the processors the process may use', { skip }, () => {
  for (const build of ['threaded', 'one-thread']) {
    const lines = runScript(
      'close.mjs',
      `import { startEngine } from 'kestrow-web';
const engine = await startEngine({ build: '${build}' });
engine.onExit = (status) => console.log('exit', status, engine.threaded);
engine.onLine = (line) => {
  if (line.startsWith('option name Threads ')) console.log(line);
  if (line === 'uciok') engine.send('go infinite');
  if (line.startsWith('info depth 5 ')) engine.close();
};
engine.send('uci');
`,
    );
    assert.ok(lines.includes(`exit 0 ${build === 'threaded'}`), `${build}: ${lines.join('\n')}`);
  }
  // Held to one of its processors, the engine defaults to one thread.
  const [first] = readFileSync('/proc/self/status', 'utf8').match(/Cpus_allowed_list:\s*(\d+)/).slice(1);
  const held = spawnSync('taskset', ['-c', first, 'node', 'close.mjs'], { cwd: project, encoding: 'utf8', timeout: 60_000 });
  if (held.error) return; // no taskset here
  assert.match(held.stdout, /^option name Threads type spin default 1 /m, held.stdout + held.stderr);
});

test('npx kestrow-uci answers uci and ends at quit', { skip }, () => {
  const lines = run('npx', ['kestrow-uci'], { cwd: project, input: 'uci\nquit\n' }).split('\n');
  assert.ok(lines.some((line) => line.startsWith('id name Talvik')));
  assert.ok(lines.includes('uciok'));
});

// Serves the folder's files, with the headers of cross-origin isolation or without.
function serve(folder, isolated) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const isolation = isolated ? { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } : {};
  const server = createServer((request, response) => {
    const file = join(folder, basename(new URL(request.url, 'http://localhost').pathname) || 'index.html');
    if (!existsSync(file)) return response.writeHead(404, isolation).end();
    response.writeHead(200, { ...isolation, 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// web/README.md's two esbuild recipes, and the one-thread build asked for:
// what each page's app.js starts with, how it is bundled, which files are
// copied beside it, and the build each page gets isolated and not.
const WASM_IMPORTS = `import mtWasm from 'kestrow-web/dist/kestrow-mt.wasm';
import stWasm from 'kestrow-web/dist/kestrow-st.wasm';
`;
const RECIPES = [
  ['files copied beside the bundle', '', '{}', [], (name) => name === 'engine-worker.js' || name.startsWith('kestrow-'), ['threaded', 'one thread']],
  [
    'the .wasm files emitted by esbuild',
    WASM_IMPORTS,
    "{ files: { 'kestrow-mt.wasm': mtWasm, 'kestrow-st.wasm': stWasm } }",
    ['--loader:.wasm=file'],
    (name) => name.endsWith('.js'),
    ['threaded', 'one thread'],
  ],
  ['the one-thread build asked for', '', "{ build: 'one-thread' }", [], (name) => name === 'engine-worker.js' || name.startsWith('kestrow-'), ['one thread', 'one thread']],
];

test('esbuild bundles it for a page by each recipe, and the page gets the build it should', { skip: skip || (!CHROMIUM && 'no Chromium (apt-get install chromium-headless-shell)') }, async () => {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  try {
    for (const [index, [recipe, imports, options, flags, copied, builds]] of RECIPES.entries()) {
      const page = join(project, `public-${index}`);
      writeFileSync(
        join(project, 'app.js'),
        `import { startEngine } from 'kestrow-web';
${imports}const engine = await startEngine(${options});
engine.onLine = (line) => { if (line === 'uciok') document.body.dataset.answered = engine.threaded ? 'threaded' : 'one thread'; };
engine.send('uci');
`,
      );
      run(join(WEB, 'node_modules/.bin/esbuild'), ['app.js', '--bundle', '--format=esm', `--outdir=${page}`, '--log-level=warning', ...flags], { cwd: project });
      for (const file of readdirSync(installed('dist')).filter((name) => copied(name) && ENGINE_FILES.includes(name))) cpSync(installed(`dist/${file}`), join(page, file));
      writeFileSync(join(page, 'index.html'), '<!doctype html><script type="module" src="app.js"></script>');
      for (const [isolated, build] of [[true, builds[0]], [false, builds[1]]]) {
        const server = await serve(page, isolated);
        try {
          const tab = await browser.newPage();
          await tab.goto(`http://127.0.0.1:${server.address().port}/`);
          await tab.waitForSelector('body[data-answered]', { state: 'attached', timeout: 120_000 });
          assert.equal(await tab.getAttribute('body', 'data-answered'), build, `${recipe}, ${isolated ? 'isolated' : 'not isolated'}`);
          await tab.close();
        } finally {
          server.close();
        }
      }
    }
  } finally {
    await browser.close();
  }
});
