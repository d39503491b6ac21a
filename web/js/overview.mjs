// The overview: a tile per machine of every line, live; a changed tile is drawn again alone.
import { connectLive } from './live.mjs';
import { machinePath, queryValue, rememberQuery, webSocketUrl } from './route.mjs';
import { applyTexts, loadDefaults, setDirection, setTexts, text } from './texts.mjs';

const kShares = 8;
const stateKeys = {
    current: 'stateCurrent', stale: 'stateStale', missing: 'stateMissing',
    unreadable: 'stateUnreadable', waiting: 'stateWaiting',
};

let language = queryValue('lang');
let live = null;

function element(tag, className, content) {
    const made = document.createElement(tag);
    if (className)
        made.className = className;
    if (content !== undefined)
        made.textContent = content;
    return made;
}

function dataTime(ms) {
    if (ms === null || ms === undefined)
        return '';
    const when = new Date(ms);
    const options = { dateStyle: 'short', timeStyle: 'medium' };
    try {
        return when.toLocaleString(document.documentElement.lang || undefined, options);
    } catch {
        return when.toISOString();
    }
}

function fillTile(tile, line, data) {
    tile.dataset.line = String(line);
    tile.dataset.machine = String(data.machine);
    tile.dataset.state = data.state ?? 'waiting';
    const heading = element('h3');
    const link = element('a', '', data.designation ?? `${data.machine}`);
    link.href = machinePath(line, data.machine) + (language ? `?lang=${encodeURIComponent(language)}` : '');
    heading.append(link);
    const shift = element('div', 'shift', data.shiftName ?? '');
    const figures = element('div', 'figures');
    const total = element('div', 'total');
    total.append(element('span', '', `${text('total')} `), element('strong', 'total-value', data.total ?? ''));
    const summary = element('div', 'summary');
    summary.append(element('span', 'summary-caption', `${data.summaryCaption ?? text('summary')} `),
        element('strong', 'summary-value', data.summary ?? ''));
    figures.append(total, summary);
    const shares = element('dl', 'shares');
    const list = Array.isArray(data.shares) ? data.shares : [];
    for (let i = 0; i < kShares; ++i) {
        const share = list[i] ?? { caption: '', time: '', share: null };
        const row = [element('dt', '', share.caption ?? ''), element('dd', 'share-time', share.time ?? '')];
        const bar = element('dd', 'share-bar');
        const fill = element('span');
        // A share is a percentage of the shift's total.
        const value = typeof share.share === 'number' ? Math.max(0, Math.min(100, share.share)) : 0;
        fill.style.inlineSize = `${value.toFixed(1)}%`;
        bar.append(fill);
        bar.dataset.share = share.share === null || share.share === undefined ? '' : String(share.share);
        row.push(bar);
        shares.append(...row);
    }
    const state = element('div', 'state', text(stateKeys[data.state] ?? 'stateWaiting'));
    if (data.reason)
        state.append(element('span', 'reason', ` ${data.reason}`));
    const time = element('div', 'data-time',
        data.dataTime === null || data.dataTime === undefined ? '' : text('dataAt', dataTime(data.dataTime)));
    const links = element('div', 'links');
    const trend = element('a', '', text('trend'));
    trend.href = `${machinePath(line, data.machine)}/trend` + (language ? `?lang=${encodeURIComponent(language)}` : '');
    links.append(trend);
    tile.replaceChildren(heading, shift, figures, shares, state, time, links);
}

function tileId(line, machine) {
    return `tile-${line}-${machine}`;
}

function showOverview(message) {
    setTexts(message.texts);
    setDirection(message.direction, language ?? undefined);
    applyTexts();
    const languages = document.getElementById('languages');
    languages.replaceChildren(...(message.languages ?? []).map((entry) => {
        const button = element('button', '', entry.name ?? entry.code);
        button.type = 'button';
        button.lang = entry.code;
        button.dataset.code = entry.code;
        button.setAttribute('aria-pressed', String(entry.code === (language ?? message.language)));
        button.onclick = () => {
            language = entry.code;
            rememberQuery('lang', language);
            live.reopen();
        };
        return button;
    }));
    const lines = document.getElementById('lines');
    lines.replaceChildren(...(message.lines ?? []).map((line) => {
        const section = element('section', 'line');
        section.dataset.line = String(line.id);
        section.append(element('h2', '', line.name ?? `${text('line')} ${line.id}`));
        const tiles = element('div', 'tiles');
        for (const machine of line.machines ?? []) {
            const tile = element('article', 'tile');
            tile.id = tileId(line.id, machine.machine);
            fillTile(tile, line.id, machine);
            tiles.append(tile);
        }
        section.append(tiles);
        return section;
    }));
    document.body.dataset.ready = 'true';
}

function receive(message) {
    if (message.type === 'overview')
        showOverview(message);
    else if (message.type === 'tile' && message.tile) {
        const tile = document.getElementById(tileId(message.line, message.tile.machine));
        if (tile)
            fillTile(tile, message.line, message.tile);
    }
}

async function start() {
    await loadDefaults();
    applyTexts();
    live = connectLive(() => webSocketUrl('/ws/overview', { lang: language }), receive);
}

start();
