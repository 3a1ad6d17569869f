// The package as a project gets it: `npm pack` in web/, the tarball installed
// into an empty project by npm offline (a local tarball without dependencies
// needs no registry), and there the READMEs' example in Node, `npx
// kestrow-uci`, and a page bundled by esbuild with the engine's files copied
// beside the bundle, in headless Chromium isolated and not.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const WEB = fileURLToPath(new URL('..', import.meta.url));
const BUILT = ['kestrow-mt.wasm', 'kestrow-st.wasm', 'node.mjs', 'index.d.ts'].every((file) => existsSync(join(WEB, 'dist', file)));
const skip = BUILT ? false : 'web/dist is not built: run scripts/build-web.sh';
const CHROMIUM = [process.env.CHROMIUM, '/usr/bin/chromium-headless-shell', '/usr/bin/chromium'].find((path) => path && existsSync(path));
// As root and on a machine without network, Chromium needs these.
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const README_EXAMPLE = /```js\n(import \{ startEngine \} from 'kestrow-web';[^]*?)```/;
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

test('the installed package has its README, LICENSE, licence field and every file its package.json names', { skip }, () => {
  const manifest = JSON.parse(readFileSync(installed('package.json'), 'utf8'));
  assert.equal(manifest.license, 'GPL-3.0-or-later');
  const named = [manifest.types, manifest.bin['kestrow-uci'], ...Object.values(manifest.exports['.'])];
  for (const file of ['README.md', 'LICENSE', 'dist/package.json', ...named]) assert.ok(existsSync(installed(file)), file);
});

for (const readme of ['README.md', 'web/README.md']) {
  test(`the example of ${readme} runs in Node against the installed package`, { skip }, () => {
    const [, example] = readFileSync(new URL(`../../${readme}`, import.meta.url), 'utf8').match(README_EXAMPLE);
    writeFileSync(join(project, 'example.mjs'), example);
    const lines = run('node', ['example.mjs'], { cwd: project }).split('\n');
    assert.ok(lines.includes('uciok'));
    assert.ok(lines.some((line) => /^bestmove [a-h][1-8][a-h][1-8]/.test(line)), lines.join('\n'));
  });
}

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

test('esbuild bundles it for a page, which finds the worker and the builds beside the bundle', { skip: skip || (!CHROMIUM && 'no Chromium (apt-get install chromium-headless-shell)') }, async () => {
  const page = join(project, 'public');
  writeFileSync(
    join(project, 'app.js'),
    `import { startEngine } from 'kestrow-web';
const engine = await startEngine();
engine.onLine = (line) => { if (line === 'uciok') document.body.dataset.answered = engine.threaded ? 'threaded' : 'one thread'; };
engine.send('uci');
`,
  );
  run(join(WEB, 'node_modules/.bin/esbuild'), ['app.js', '--bundle', '--format=esm', '--outfile=public/app.js', '--log-level=warning'], { cwd: project });
  for (const file of readdirSync(installed('dist')).filter((name) => name === 'engine-worker.js' || name.startsWith('kestrow-')))
    cpSync(installed(`dist/${file}`), join(page, file));
  writeFileSync(join(page, 'index.html'), '<!doctype html><script type="module" src="app.js"></script>');

  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  try {
    for (const [isolated, build] of [[true, 'threaded'], [false, 'one thread']]) {
      const server = await serve(page, isolated);
      try {
        const tab = await browser.newPage();
        await tab.goto(`http://127.0.0.1:${server.address().port}/`);
        await tab.waitForSelector('body[data-answered]', { state: 'attached', timeout: 120_000 });
        assert.equal(await tab.getAttribute('body', 'data-answered'), build);
      } finally {
        server.close();
      }
    }
  } finally {
    await browser.close();
  }
});
