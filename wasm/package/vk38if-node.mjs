// vk38if-node.mjs: what node imports as 'vk38if' (package.json "exports"): the same module,
// with vk38if.wasm read from the file system, since node's fetch takes no file: URL.
import { readFile } from 'node:fs/promises';
import { instantiate } from './vk38if.mjs';

export { version, pow10, instantiate } from './vk38if.mjs';

export async function load(source = new URL('vk38if.wasm', import.meta.url)) {
  if (typeof source === 'string' && !/^[a-z][a-z0-9+.-]+:/i.test(source)) {
    return instantiate(await readFile(source));  // a path
  }
  if (typeof source === 'string' || source instanceof URL) {
    const url = new URL(source);
    return instantiate(url.protocol === 'file:' ? await readFile(url) : await fetch(url));
  }
  return instantiate(source);
}
