// @ts-check
// The nodes a typed answer line names, read as the tutor reads it: words
// between spaces, each a node's name; where every node's name is one
// letter (the binary tree), the letters may run together, so each byte but
// the space is a name. This reads names and judges nothing: a line that is
// not names of this tree (a tab, a comma, a capital, a word no node has)
// is no picks at all, though the tutor judges what it names, as the walk
// does. And the line a tap makes of it: the name added at its end, or
// taken away where the line names it.

/**
 * The names `line` gives as the tutor reads an answer, each once, in typed
 * order, whether or not each is a node's.
 * @param {string} line
 * @param {readonly string[]} names the tree's nodes' names
 * @returns {string[]}
 */
export function namesTyped(line, names) {
  const words = line.split(' ').filter((word) => word !== '');
  const letters = names.every((name) => name.length === 1);
  return [...new Set(letters ? [...words.join('')] : words)];
}

/**
 * The names `line` gives, each once, in typed order, or null where the
 * line is not names of these nodes.
 * @param {string} line
 * @param {readonly string[]} names the tree's nodes' names
 * @returns {string[] | null}
 */
export function readNames(line, names) {
  const known = new Set(names);
  const read = namesTyped(line, names);
  return read.every((name) => known.has(name)) ? read : null;
}

/**
 * The line once `name` is tapped: taken away where the line names it (and
 * the spaces it leaves closed up), added at the end otherwise, a space
 * before it unless the line is empty or ends in one.
 * @param {string} line
 * @param {string} name
 * @param {readonly string[]} names the tree's nodes' names
 * @returns {string}
 */
export function tapped(line, name, names) {
  const picks = readNames(line, names);
  if (picks && picks.includes(name)) {
    const kept = names.every((other) => other.length === 1)
      ? line.split(name).join('')
      : line
          .split(' ')
          .filter((word) => word !== name)
          .join(' ');
    return kept.replace(/ {2,}/g, ' ').replace(/^ +| +$/g, '');
  }
  return line === '' || line.endsWith(' ') ? line + name : `${line} ${name}`;
}
