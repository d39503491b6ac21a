// The trend page: the summary figure and the class shares over the shifts of a range, as
// charts and a table, with the downloads of the same range.
import { kShareColours, lineChart, stackedBars } from './chart.mjs';
import { machinePath, machineRoute, queryValue, rememberQuery } from './route.mjs';
import { applyTexts, loadDefaults, setDirection, setTexts, text } from './texts.mjs';

const kDefaultDays = 14;
const route = machineRoute();
const language = queryValue('lang');

function isoDate(date) {
    const local = new Date(date.getTime() - date.getTimezoneOffset() * 60000);
    return local.toISOString().slice(0, 10);
}

function cell(tag, content) {
    const element = document.createElement(tag);
    element.textContent = content ?? '';
    return element;
}

function formatShare(value) {
    return typeof value === 'number' ? `${value.toFixed(1)} %` : '';
}

function showTable(reply) {
    const table = document.getElementById('table');
    const head = document.createElement('tr');
    head.append(cell('th', text('shift')), cell('th', text('date')), cell('th', text('start')),
        cell('th', text('end')), cell('th', text('total')), cell('th', reply.summaryCaption ?? text('summary')),
        ...(reply.captions ?? []).map((caption) => cell('th', caption)));
    const rows = (reply.shifts ?? []).map((shift) => {
        const row = document.createElement('tr');
        row.append(cell('td', shift.name), cell('td', shift.date), cell('td', shift.start), cell('td', shift.end),
            cell('td', shift.total), cell('td', shift.summary === null || shift.summary === undefined ? '' : String(shift.summary)),
            ...(shift.shares ?? []).map((share) => cell('td', formatShare(share))));
        return row;
    });
    const thead = document.createElement('thead');
    thead.append(head);
    const tbody = document.createElement('tbody');
    tbody.append(...rows);
    table.replaceChildren(thead, tbody);
}

let shown = null;

function showCharts(reply) {
    shown = reply;
    const rtl = reply.direction === 'rtl';
    const shifts = reply.shifts ?? [];
    const labels = shifts.map((shift) => shift.date ?? shift.name ?? '');
    document.getElementById('summary-caption').textContent = reply.summaryCaption ?? text('summary');
    lineChart(document.getElementById('summary-chart'), labels, shifts.map((shift) => shift.summary), rtl);
    const captions = reply.captions ?? [];
    stackedBars(document.getElementById('shares-chart'), labels, shifts.map((shift) => shift.shares), captions, rtl);
    document.getElementById('shares-legend').replaceChildren(...captions.map((caption, k) => {
        const item = document.createElement('li');
        const swatch = document.createElement('i');
        swatch.style.backgroundColor = kShareColours[k % kShareColours.length];
        item.append(swatch, caption || String(k + 1));
        return item;
    }).filter((item, k) => captions[k]));
}

function setDownloads(from, to) {
    const base = machinePath(route.line, route.machine);
    const range = `from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`;
    document.getElementById('download-csv').href = `${base}/export.csv?${range}`;
    document.getElementById('download-xlsx').href = `${base}/export.xlsx?${range}`;
    document.getElementById('download-pdf').href =
        `${base}/report.pdf?${range}${language ? `&lang=${encodeURIComponent(language)}` : ''}`;
}

async function load(from, to) {
    const status = document.getElementById('range-status');
    if (!from || !to || from > to) {
        status.textContent = text('badRange');
        return;
    }
    rememberQuery('from', from);
    rememberQuery('to', to);
    setDownloads(from, to);
    status.textContent = text('loading');
    const query = new URLSearchParams({ from, to });
    if (language)
        query.set('lang', language);
    let reply;
    try {
        const response = await fetch(`/api/line/${route.line}/machine/${route.machine}/trend?${query}`);
        if (!response.ok)
            throw new Error(String(response.status));
        reply = await response.json();
    } catch {
        status.textContent = text('connectionLost');
        return;
    }
    setTexts(reply.texts);
    setDirection(reply.direction, language ?? undefined);
    applyTexts();
    const none = (reply.shifts ?? []).length === 0;
    status.textContent = none ? [text('noShifts'), reply.note].filter(Boolean).join(' ') : '';
    // Nothing to download from a range without shifts.
    for (const link of document.querySelectorAll('.downloads a'))
        link.toggleAttribute('hidden', none);
    showCharts(reply);
    showTable(reply);
    document.body.dataset.ready = 'true';
}

// The machine's designation and its line's name, as the line list has them.
async function showMachineName() {
    const name = document.getElementById('machine-name');
    name.textContent = String(route.machine);
    try {
        const reply = await fetch('/api/lines');
        if (!reply.ok)
            return;
        const { lines } = await reply.json();
        const line = (lines ?? []).find((candidate) => candidate.id === route.line);
        const machine = (line?.machines ?? []).find((candidate) => candidate.number === route.machine);
        if (machine)
            name.textContent = (lines.length > 1 ? `${line.name} · ` : '') + machine.designation;
    } catch {
        // The number stays.
    }
}

async function start() {
    await loadDefaults();
    applyTexts();
    if (!route) {
        document.body.textContent = 'Not a machine.';
        return;
    }
    const suffix = language ? `?lang=${encodeURIComponent(language)}` : '';
    document.getElementById('machine-link').href = machinePath(route.line, route.machine) + suffix;
    document.getElementById('overview-link').href = `/${suffix}`;
    showMachineName();
    const today = new Date();
    const from = queryValue('from') ?? isoDate(new Date(today.getTime() - (kDefaultDays - 1) * 86400000));
    const to = queryValue('to') ?? isoDate(today);
    const fromInput = document.getElementById('from');
    const toInput = document.getElementById('to');
    fromInput.value = from;
    toInput.value = to;
    document.getElementById('range').addEventListener('submit', (event) => {
        event.preventDefault();
        load(fromInput.value, toInput.value);
    });
    // The charts are drawn at the page's width: again when it changes.
    window.addEventListener('resize', () => {
        if (shown)
            showCharts(shown);
    });
    await load(from, to);
}

start();
