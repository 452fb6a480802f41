// browser_module_test.mjs CHROMIUM PACKAGE_DIR [ESBUILD WORK_DIR]: the installed package as a
// browser loads it: vk38if.mjs imported over HTTP, and load() fetching vk38if.wasm from
// new URL('vk38if.wasm', import.meta.url) with the application/wasm type (streaming compile).
// With ESBUILD, as a bundler ships it instead: esbuild bundles a module that imports 'vk38if'
// for the browser (the package's "default" entry, no node:fs), and vk38if.wasm is copied beside
// the bundle, where the URL finds it. The four properties of the states of docs/host-frame.md's
// worked layouts must come out with their bits.
import { execFile } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, normalize } from 'node:path';
import { promisify } from 'node:util';

const [chromium, packageDir, esbuild, workDir] = process.argv.slice(2);
let servedDir = packageDir;
let entry = 'vk38if.mjs';
if (esbuild) {
  // The bundle from a folder beside node_modules, as a user's project has it.
  rmSync(workDir, { recursive: true, force: true });
  mkdirSync(join(workDir, 'public'), { recursive: true });
  writeFileSync(join(workDir, 'app.mjs'), "export { load } from 'vk38if';\n");
  await promisify(execFile)(esbuild, ['app.mjs', '--bundle', '--format=esm', '--platform=browser',
                                      '--outfile=public/app.js', '--log-level=warning'],
                            { cwd: workDir });
  const bundle = readFileSync(join(workDir, 'public', 'app.js'), 'utf8');
  if (bundle.includes('node:fs')) throw new Error('the browser bundle holds node:fs');
  copyFileSync(join(packageDir, 'vk38if.wasm'), join(workDir, 'public', 'vk38if.wasm'));
  servedDir = join(workDir, 'public');
  entry = 'app.js';
}
const expected = {
  // tools/host/worked_results.h: molar_mass_tenths, enthalpy_mixture_500, viscosity_tenths_300,
  // inverse_loading_four_outputs.
  molarMass: 29.2075, enthalpy: 7.2676133935374985, viscosity: 0.0001778662482184425,
  loading: [2, 0.5, 9999999866.485682, 0],
};
const page = `<!DOCTYPE html><html><body data-state="loading"><pre id="out"></pre>
<script type="module">
import { load } from './vk38if/${entry}';
const lib = await load();
const out = {
  molarMass: lib.molarMass([0.1, 0.2, 0.3, 0.4]),
  enthalpy: lib.enthalpy(500, [0.12, 0.10, 0.75, 0.03]),
  viscosity: lib.viscosity(300, [0.1, 0.2, 0.3, 0.4]),
  loading: lib.inverseLoading([1, 1, 1, 0], [3, 1, 4, 2]),
};
document.getElementById('out').textContent = JSON.stringify(out);
document.body.dataset.state = 'ready';
</script></body></html>`;

const types = { '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };
const served = [];
const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://localhost').pathname;
  served.push(path);
  if (path === '/') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
    return;
  }
  const file = normalize(path).replace(/^\/vk38if\//, '');
  if (!path.startsWith('/vk38if/') || file.includes('..')) {
    response.writeHead(404);
    response.end();
    return;
  }
  try {
    const body = readFileSync(join(servedDir, file));
    response.writeHead(200, { 'Content-Type': types[file.slice(file.lastIndexOf('.'))] });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--disable-dev-shm-usage',  // a container's small /dev/shm crashes it otherwise
               '--virtual-time-budget=10000'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const profile = mkdtempSync(join(tmpdir(), 'vk38if-chromium-'));
let dom;
try {
  ({ stdout: dom } = await promisify(execFile)(
    chromium, [...flags, `--user-data-dir=${profile}`, '--dump-dom', url], { timeout: 120000 }));
} finally {
  rmSync(profile, { recursive: true, force: true });
  server.close();
}
const state = /<body data-state="([^"]*)"/.exec(dom);
const out = /<pre id="out">([^<]*)</.exec(dom);
console.log(`served: ${served.join(' ')}`);
console.log(`page: ${state ? state[1] : '?'} ${out ? out[1] : ''}`);
const shown = out && out[1] ? JSON.parse(out[1]) : null;
const ok = shown && JSON.stringify(shown) === JSON.stringify(expected) &&
           served.includes('/vk38if/vk38if.wasm');
if (!ok) {
  console.error(`expected ${JSON.stringify(expected)}`);
  process.exitCode = 1;
}
