// Bundles the page's script modules (js/, from main.js) into the site's one
// classic script, so that the page runs opened from its folder too (where a
// browser loads no module), and refuses modules that import each other in a
// cycle: each module may reach only those below it.
//
//   node bundle.mjs ESBUILD_FOLDER ENTRY OUTPUT
//
// ESBUILD_FOLDER is where `npm ci` installed esbuild (web/package.json).
import { createRequire } from 'node:module';
import { relative } from 'node:path';
import { pathToFileURL } from 'node:url';

// The import cycles of esbuild's metafile: each as the list of its modules,
// the first again at its end (none: []).
export function importCycles(metafile) {
  const imports = new Map(Object.entries(metafile.inputs)
    .map(([path, input]) => [path, input.imports.filter((i) => i.kind === 'import-statement').map((i) => i.path)]));
  const cycles = [];
  const done = new Set();
  const path = [];
  const visit = (module) => {
    const at = path.indexOf(module);
    if (at >= 0) {
      cycles.push([...path.slice(at), module]);
      return;
    }
    if (done.has(module)) return;
    path.push(module);
    for (const next of imports.get(module) ?? []) visit(next);
    path.pop();
    done.add(module);
  };
  for (const module of imports.keys()) visit(module);
  return cycles;
}

const [installed, entry, output] = process.argv.slice(2);
if (output === undefined) {
  console.error('usage: node bundle.mjs ESBUILD_FOLDER ENTRY OUTPUT');
  process.exit(2);
}
const esbuild = createRequire(pathToFileURL(installed + '/'))('esbuild');
const result = await esbuild.build({
  entryPoints: [entry],
  outfile: output,
  bundle: true,
  format: 'iife',
  // The modules' code as written (strict, as modules are), in the browsers the page supports.
  banner: { js: "'use strict';" },
  target: ['es2022'],
  charset: 'utf8',
  legalComments: 'none',
  metafile: true,
  write: false,
  logLevel: 'warning',
});
const cycles = importCycles(result.metafile);
if (cycles.length > 0) {
  for (const cycle of cycles) {
    console.error('bundle: the page\'s modules import each other in a cycle: ' +
      cycle.map((file) => relative(process.cwd(), file)).join(' -> '));
  }
  process.exit(1);
}
const { writeFileSync } = await import('node:fs');
for (const file of result.outputFiles) {
  writeFileSync(file.path, file.contents);
}
