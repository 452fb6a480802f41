// page_test.mjs CHROMIUM PAGE WORKED_JSON SCREENSHOT: the calculator page opened from the file
// system (file:) in headless Chromium: it loads, and the bits it shows for each state are the
// worked results' (tools/host/worked_results.h) wherever a worked row has that state. The first
// state is the page's own default, without a query; its screenshot is written to SCREENSHOT.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { fromHex, hexOf, sameResult, Tally } from './bits.mjs';

const [chromium, page, workedFile, screenshot] = process.argv.slice(2);
const worked = JSON.parse(readFileSync(workedFile, 'utf8'));
const tally = new Tally();

// Each state: T, z, w, params, nout, as the page's fields hold them.
const states = [
  { T: '300', z: '0.1,0.2,0.3,0.4', w: '1,1,1,0', p: '3,1,4,2', nout: '4', query: false },
  { T: '500', z: '0.12,0.10,0.75,0.03', w: '1,1,-1,0.0025', p: '3,1,4,2', nout: '4' },
  { T: '350', z: '0.10,0.15,0.72,0.03', w: '0.7,0.1', p: '2.5,0.3,2.5,0.1', nout: '2' },
  { T: '350', z: '0.25,0.25,0.25,0.25', w: '0.3,0.7', p: '1.5,0.7,0.7,0.3', nout: '2' },
  { T: '0', z: '0.5,0.5,0,0', w: '1,2', p: '3,1,4,2', nout: '2' },
  { T: '300', z: '0.1,0.2,0.3', w: '1,1,1', p: '3,1,4,2', nout: '3' },
];

const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               '--disable-dev-shm-usage',  // a container's small /dev/shm crashes it otherwise
               '--virtual-time-budget=10000', '--window-size=1000,1100'];
// Chromium's sandbox refuses to run as root; anyone else keeps it.
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

function run(url, extra) {
  const profile = mkdtempSync(join(tmpdir(), 'vk38if-chromium-'));
  try {
    return execFileSync(chromium, [...flags, `--user-data-dir=${profile}`, ...extra, url],
                        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}

const numbers = (text) => text.split(',').map(Number);
const sameInputs = (a, b) => a.length === b.length && a.every((v, k) => hexOf(v) === hexOf(b[k]));
let compared = 0;

for (const [k, state] of states.entries()) {
  const url = pathToFileURL(page);
  if (state.query !== false) {
    for (const key of ['T', 'z', 'w', 'p', 'nout']) url.searchParams.set(key, state[key]);
  }
  const dom = run(url.href, ['--dump-dom']);
  const field = (id) => {
    const m = new RegExp(`id="${id}">([^<]*)<`).exec(dom);
    return m ? m[1] : null;
  };
  const bodyState = /<body data-state="([^"]*)"/.exec(dom);
  tally.check(bodyState && bodyState[1] === 'ready',
              `state ${k}: the page is '${bodyState ? bodyState[1] : '?'}': ${field('error')}`);
  tally.check(/These are the bits of the vk38if DLL/.test(dom), `state ${k}: no line on the bits`);
  const t = Number(state.T);
  const z = numbers(state.z);
  const shown = { molarMass: field('molar-mass-hex'), enthalpy: field('enthalpy-hex'),
                  viscosity: field('viscosity-hex') };
  const matches = [];
  for (const c of worked.mixtures) {
    const cz = c.z.slice(0, c.nc).map(fromHex);
    if (c.nc !== z.length || !sameInputs(cz, z)) continue;
    if (c.routine !== 'molarMass' && hexOf(fromHex(c.t)) !== hexOf(t)) continue;
    matches.push(c.routine);
    const bits = shown[c.routine];
    tally.check(bits && sameResult(fromHex(c.expected), fromHex(bits)),
                `state ${k}: ${c.routine}_${c.name} shows ${bits}, expected ${c.expected}`);
    ++compared;
  }
  const w = numbers(state.w);
  const p = numbers(state.p);
  for (const c of worked.loadings) {
    const cp = c.p.map(fromHex);
    if (c.ld !== 2 || c.nout !== Number(state.nout) || !sameInputs(cp.slice(0, 4), p) ||
        !sameInputs(c.w.map(fromHex).slice(0, w.length), w)) continue;
    matches.push('inverseLoading');
    for (let j = 0; j < c.written; ++j) {
      const bits = field(`loading-${j + 1}-hex`);
      tally.check(bits && sameResult(fromHex(c.y[j]), fromHex(bits)),
                  `state ${k}: inverse_loading_${c.name} Y${j + 1} shows ${bits}, expected ${c.y[j]}`);
      ++compared;
    }
  }
  tally.check(matches.length >= 2, `state ${k}: only ${matches.length} worked rows have this state`);
  console.log(`state ${k} (${url.search || 'the page\'s defaults'}): ${matches.join(', ')}`);
  if (k === 0) {
    run(url.href, [`--screenshot=${screenshot}`]);
    tally.check(statSync(screenshot).size > 10000, `the screenshot ${screenshot} is nearly empty`);
  }
}
console.log(`${compared} worked values compared with the page's hex bits`);
tally.finish('calculator page');
