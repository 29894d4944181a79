// @ts-check
// ESLint's findings one a line, as file:line:column: message (rule), the
// form compilers use, which editors and CI logs link to the place.
'use strict';

const path = require('node:path');

/** @param {import('eslint').ESLint.LintResult[]} results */
module.exports = function format(results) {
  const lines = [];
  for (const result of results) {
    const file = path.relative(process.cwd(), result.filePath);
    for (const message of result.messages) {
      const kind = message.severity === 2 ? 'error' : 'warning';
      const rule = message.ruleId ? ` (${message.ruleId})` : '';
      lines.push(`${file}:${message.line ?? 0}:${message.column ?? 0}: ${kind}: ${message.message}${rule}`);
    }
  }
  return lines.join('\n');
};
