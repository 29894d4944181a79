// @ts-check
// The terminal's bundle, xterm.js in the site: xterm.js itself, which the
// terminal view loads only when it is first shown, registering what the
// page's bundle uses of it.
import { Terminal } from '@xterm/xterm';
import { registerTerminal } from './core/globals.js';

registerTerminal({ Terminal });
