// @ts-check
// What the page keeps for the walks, from the notes as they come: for each
// walk note, the tree (its drawing's note and its lines as the session
// recorded them) and the question it is about. The walk itself is a
// bundle of its own, walk_files.js, loaded from its <template> when a
// walk is first opened: a student who never opens one loads none of it.
import { registeredWalk } from './globals.js';
import { loadTemplate } from './load_template.js';
import { walkNoteOf } from './walk.js';

/** @typedef {import('./tree_marks.js').DrawnNode} DrawnNode */
/** @typedef {{ nodes: DrawnNode[], notation: string, text: string }} WalkTree */
/** @typedef {{ tree: WalkTree | null, prompt: string }} WalkContext */

/**
 * @param {object} parts
 * @param {HTMLTemplateElement} parts.template the walk's files
 * @param {HTMLElement} parts.place where the walk's dialog goes
 * @param {() => void} parts.back gives the focus back to the view on show
 */
export function createWalkOpener({ template, place, back }) {
  /** @type {WeakMap<object, WalkContext>} */
  const contexts = new WeakMap();
  /** @type {DrawnNode[]} */
  let drawingNodes = [];
  /** @type {WalkTree | null} */
  let latestTree = null;
  let prompt = '';
  /** @type {Promise<{ open: (walk: import('./walk.js').WalkNote, about: WalkContext, from: HTMLElement | null, typing: boolean) => void }> | null} */
  let panel = null;

  /**
   * A note as the tutor gives it: a walk note is kept with the tree and the
   * question it is about.
   * @param {any} value
   */
  function note(value) {
    if (!value || typeof value !== 'object') return;
    if (value.kind === 'drawing') drawingNodes = Array.isArray(value.nodes) ? value.nodes : [];
    else if (value.kind === 'question') prompt = typeof value.prompt === 'string' ? value.prompt : '';
    else if (value.kind === 'walk') contexts.set(value, { tree: latestTree, prompt });
  }

  /**
   * A drawing's lines as the session recorded them, after its note.
   * @param {{ text: string, notation: string }} entry
   */
  function drawn({ text, notation }) {
    latestTree = { nodes: drawingNodes, notation, text };
  }

  /**
   * Opens the walk of a walk note from the element that asked for it.
   * @param {unknown} value the walk note as it came
   * @param {HTMLElement | null} from
   * @param {boolean} typing whether it was asked for by keyboard
   */
  async function open(value, from, typing) {
    const walk = walkNoteOf(value);
    if (!walk) return;
    panel ??= loadTemplate(template).then(() => {
      const made = registeredWalk();
      if (!made) throw new Error('walk_files.js did not load');
      return made.createWalkPanel({ place, back });
    });
    const about = contexts.get(/** @type {object} */ (value)) ?? { tree: null, prompt: '' };
    (await panel).open(walk, about, from, typing);
  }

  return { note, drawn, open };
}
