// make_page.mjs TEMPLATE MODULE WASM OUTPUT: the calculator page with the package's module and
// vk38if.wasm (as base64) written into it, so that it is one file that fetches nothing.
import { readFileSync, writeFileSync } from 'node:fs';

const [template, module, wasm, output] = process.argv.slice(2);
const moduleText = readFileSync(module, 'utf8');
const version = /export const version = '([^']+)'/.exec(moduleText);
if (!version) throw new Error(`${module}: no version`);
if (moduleText.includes('</script')) throw new Error(`${module}: holds '</script'`);
const page = readFileSync(template, 'utf8')
  .replaceAll('@VK38IF_VERSION@', version[1])
  .replace('/*@VK38IF_MODULE@*/', () => moduleText)
  .replace('@VK38IF_WASM_BASE64@', () => readFileSync(wasm).toString('base64'));
writeFileSync(output, page);
