// @ts-check
// The way from an answer's result to its walk. The walk itself is a
// bundle of its own, walk_files.js, loaded from its <template> when a
// walk is first opened: a student who never opens one loads none of it.
import { registeredWalk } from '../core/globals.js';
import { loadTemplate } from '../widgets/load_template.js';

/** @typedef {import('../core/note_tracker.js').Judged} Judged */

/**
 * @param {object} parts
 * @param {HTMLTemplateElement} parts.template the walk's files
 * @param {HTMLElement} parts.place where the walk's dialog goes
 * @param {() => void} parts.back gives the focus back to the view on show
 */
export function createWalkOpener({ template, place, back }) {
  /** @type {Promise<import('../core/globals.js').WalkPanel> | null} */
  let panel = null;

  /**
   * Opens the walk of a judged answer, on the tree and question it is
   * about, from the element that asked for it.
   * @param {Judged} judged
   * @param {HTMLElement | null} from
   * @param {boolean} typing whether it was asked for by keyboard
   */
  async function open(judged, from, typing) {
    if (!judged.walk) return;
    panel ??= loadTemplate(template).then(() => {
      const made = registeredWalk();
      if (!made) throw new Error('walk_files.js did not load');
      return made.createWalkPanel({ place, back });
    });
    (await panel).open(judged, from, typing);
  }

  return { open };
}
