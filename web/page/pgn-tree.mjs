// A PGN game as it was written: its headers and its moves, each with the
// comments, NAGs and variations it carries. A move is a verbose chess.js
// move (san, from, to, before, after, ...) with, where the text has them,
//   nags: [1, ...]        NAGs, the suffixes "!", "?", "!!", "??", "!?", "?!" among them
//   comment: '...'        the comment after it, commands such as [%clk] included
//   commentBefore: '...'  a comment before it, where a line starts with one
//   clock: '0:05:12'      its [%clk] time
//   variations: [[move, ...], ...]  other lines from the position before it
import { Chess } from 'chess.js';

const SUFFIX_NAGS = { '!': 1, '?': 2, '!!': 3, '??': 4, '!?': 5, '?!': 6 };
const RESULTS = new Set(['1-0', '0-1', '1/2-1/2', '*']);
const TOKEN = /\{([^}]*)\}|;([^\n]*)|(\()|(\))|\$(\d+)|(\d+\.(?:\.\.)?)|([^\s{}();$]+)/g;

// [name, value] pairs of the header lines, and the movetext after them.
function splitHeaders(text) {
  const headers = {};
  const header = /^\s*\[([A-Za-z0-9_]+)\s+"((?:[^"\\]|\\.)*)"\s*\]/;
  let rest = text.replace(/^\uFEFF/, '');
  for (let found = rest.match(header); found; found = rest.match(header)) {
    headers[found[1]] = found[2].replace(/\\(.)/g, '$1');
    rest = rest.slice(found[0].length);
  }
  // Lines starting with % are escaped from reading.
  return { headers, movetext: rest.replace(/^%.*$/gm, '') };
}

function tokens(movetext) {
  const list = [];
  for (const [, brace, semicolon, open, close, nag, number, word] of movetext.matchAll(TOKEN)) {
    if (brace !== undefined || semicolon !== undefined) list.push({ comment: (brace ?? semicolon).trim() });
    else if (open) list.push({ open: true });
    else if (close) list.push({ close: true });
    else if (nag) list.push({ nag: Number(nag) });
    else if (number) continue;
    else list.push({ word });
  }
  return list;
}

const clockOf = (comment) => comment.match(/\[%clk\s+([0-9:.]+)\]/)?.[1];

// Reads one line of moves from fen up to its closing parenthesis, the
// result or the end; variations inside it recursively.
function readLine(list, state, fen) {
  const line = [];
  let pendingComment = null;
  while (state.at < list.length) {
    const token = list[state.at++];
    const last = line.at(-1);
    if (token.close) return line;
    if (token.open) {
      if (!last) throw new Error('a variation before any move');
      last.variations = [...(last.variations ?? []), readLine(list, state, last.before)];
    } else if (token.nag !== undefined) {
      if (last) last.nags = [...(last.nags ?? []), token.nag];
    } else if (token.comment !== undefined) {
      if (!last) pendingComment = pendingComment ? `${pendingComment} ${token.comment}` : token.comment;
      else {
        last.comment = last.comment ? `${last.comment} ${token.comment}` : token.comment;
        const clock = clockOf(token.comment);
        if (clock) last.clock = clock;
      }
    } else if (RESULTS.has(token.word)) {
      state.result = token.word;
      state.at = list.length;
    } else {
      const suffix = token.word.match(/[!?]+$/)?.[0];
      const san = suffix ? token.word.slice(0, -suffix.length) : token.word;
      let move;
      try {
        move = new Chess(last ? last.after : fen).move(san);
      } catch {
        throw new Error(`Invalid move in PGN: ${token.word}`);
      }
      if (suffix && SUFFIX_NAGS[suffix]) move.nags = [SUFFIX_NAGS[suffix]];
      if (pendingComment) move.commentBefore = pendingComment;
      pendingComment = null;
      line.push(move);
    }
  }
  return line;
}

// {startFen, moves, headers}: the main line's moves, each carrying its
// comments, NAGs and variations; throws with the reason where the text is
// not a game.
export function readPgnTree(text) {
  const { headers, movetext } = splitHeaders(text);
  const startFen = new Chess(headers.FEN ?? undefined).fen();
  const list = tokens(movetext);
  if (list.length === 0 && Object.keys(headers).length === 0) throw new Error('no moves and no headers');
  const state = { at: 0, result: null };
  const moves = [];
  while (state.at < list.length) moves.push(...readLine(list, state, moves.at(-1)?.after ?? startFen));
  return { startFen, moves, headers };
}
