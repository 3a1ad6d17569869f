// The loaded game's players, result and occasion, from its PGN headers.
const known = (value) => value && !/^[?*]*$/.test(value) && value !== '????.??.??';

export function renderGameInfo(element, headers) {
  const player = (name, elo) => (known(headers[name]) ? `${headers[name]}${known(headers[elo]) ? ` (${headers[elo]})` : ''}` : null);
  const white = player('White', 'WhiteElo');
  const black = player('Black', 'BlackElo');
  const parts = [];
  if (white || black) parts.push(`${white ?? '?'} – ${black ?? '?'}`);
  if (known(headers.Result)) parts.push(headers.Result);
  const occasion = [headers.Event, headers.Site, headers.Date].filter(known).join(', ');
  if (occasion) parts.push(occasion);
  element.textContent = parts.join(' · ');
  element.hidden = parts.length === 0;
}
