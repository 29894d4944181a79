#!/usr/bin/env node
// @ts-check
// Prettier's check of the given files, each file that is not laid out as
// Prettier lays it out named with the first line that differs, as
// file:line: ..., and a failure; `--write` lays them out instead.
//
//   node check_format.mjs [--write] FILE...
import fs from 'node:fs';
import * as prettier from 'prettier';

const args = process.argv.slice(2);
const write = args[0] === '--write';
const files = write ? args.slice(1) : args;
let unformatted = 0;
for (const file of files) {
  const text = fs.readFileSync(file, 'utf8');
  const options = { ...(await prettier.resolveConfig(file)), filepath: file };
  let formatted;
  try {
    formatted = await prettier.format(text, options);
  } catch (error) {
    // A file Prettier cannot read (ESLint or tsc says more of it).
    const { loc, message } = /** @type {{ loc?: { start: { line: number } }, message: string }} */ (error);
    console.log(`${file}:${loc?.start.line ?? 1}: Prettier cannot read it: ${message.split('\n')[0]}`);
    unformatted += 1;
    continue;
  }
  if (formatted === text) continue;
  if (write) {
    fs.writeFileSync(file, formatted);
    continue;
  }
  unformatted += 1;
  const [had, wanted] = [text, formatted].map((version) => version.split('\n'));
  let line = 0;
  while (line < had.length && had[line] === wanted[line]) line += 1;
  console.log(`${file}:${line + 1}: not as Prettier lays it out: ${JSON.stringify(wanted[line] ?? '')} expected`);
}
if (unformatted > 0) {
  console.log(
    `${unformatted} file(s) to lay out: node tools/check_format.mjs --write FILE..., or npx prettier --write`,
  );
  process.exitCode = 1;
}
