// @ts-check
// The walk's bundle, walk_files.js in the site: the dialog that works an
// answer through, which the page loads only when a walk is first opened.
import { registerWalk } from './core/globals.js';
import { createWalkPanel } from './walk/walk_panel.js';

registerWalk({ createWalkPanel });
