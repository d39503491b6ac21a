// The trend page in a browser: charts and a table of the archived shifts of a range, and the
// downloads of the same range through the export and report code.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { browserOrSkip, openPage, sampleDir, startServe, stopCleanly, waitInPage } from './lib/support.mjs';

const browser = await browserOrSkip();
let server;

before(async () => {
    server = await startServe({ lines: [sampleDir] });
});

after(async () => {
    try {
        await stopCleanly(server);
    } finally {
        await browser.close();
    }
});

// The sample's archive: its shifts lie in December 2026.
const kRange = { from: '2026-12-01', to: '2026-12-31' };

// A CSV line split into fields, with quoted fields as the exports write them.
function csvFields(line, separator) {
    const fields = [];
    let field = '', quoted = false;
    for (let i = 0; i < line.length; ++i) {
        const c = line[i];
        if (quoted) {
            if (c === '"' && line[i + 1] === '"') {
                field += '"';
                ++i;
            } else if (c === '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c === '"') {
            quoted = true;
        } else if (c === separator) {
            fields.push(field);
            field = '';
        } else {
            field += c;
        }
    }
    fields.push(field);
    return fields;
}

test('the trend shows the range\'s shifts as charts and a table, and its downloads answer', async () => {
    const page = await openPage(browser,
        `${server.origin}/machine/1/trend?from=${kRange.from}&to=${kRange.to}`);
    const reply = await page.evaluate((range) =>
        fetch(`/api/line/1/machine/1/trend?from=${range.from}&to=${range.to}`).then((answer) => answer.json()), kRange);
    assert.ok(reply.shifts.length > 1, 'the sample has archived shifts in the range');
    const rows = await page.$$eval('#table tbody tr', (trs) => trs.map((tr) =>
        [...tr.children].map((td) => td.textContent)));
    assert.equal(rows.length, reply.shifts.length);
    assert.deepEqual(rows.map((row) => row[0]), reply.shifts.map((shift) => shift.name));
    assert.deepEqual(rows.map((row) => row[4]), reply.shifts.map((shift) => shift.total));
    const points = await page.$$eval('#summary-chart circle', (circles) => circles.length);
    assert.equal(points, reply.shifts.filter((shift) => typeof shift.summary === 'number').length);
    const bars = await page.$$eval('#shares-chart rect', (rects) => rects.length);
    assert.equal(bars, reply.shifts.flatMap((shift) => shift.shares).filter((share) => share > 0).length);

    const links = await page.$$eval('.downloads a', (anchors) => anchors.map((a) => a.href));
    assert.equal(links.length, 3);
    const answers = {};
    for (const link of links) {
        const url = new URL(link);
        assert.equal(url.origin, server.origin);
        assert.equal(url.searchParams.get('from'), kRange.from);
        assert.equal(url.searchParams.get('to'), kRange.to);
        const answer = await fetch(url);
        assert.equal(answer.status, 200, link);
        assert.match(answer.headers.get('content-disposition') ?? '', /attachment/, link);
        answers[url.pathname.split('.').pop()] = {
            type: answer.headers.get('content-type') ?? '', body: Buffer.from(await answer.arrayBuffer()),
        };
    }
    assert.match(answers.csv.type, /^text\/csv/);
    const lines = answers.csv.body.toString('utf8').replace(/^\uFEFF/, '').split(/\r?\n/).filter(Boolean);
    const separator = lines[0].includes(';') ? ';' : ',';
    const header = csvFields(lines[0], separator);
    assert.ok(header.length > 5, lines[0]);
    assert.ok(lines.length > reply.shifts.length, 'a line per shift at least');
    for (const row of lines.slice(1))
        assert.equal(csvFields(row, separator).length, header.length, row);

    // On a phone's width the page does not run wider than the screen: the table scrolls in its box.
    await page.setViewport({ width: 390, height: 844 });
    await waitInPage(page, () => document.querySelector('#summary-chart svg').viewBox.baseVal.width <= 390);
    assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= 390));

    assert.match(answers.xlsx.type, /spreadsheetml/);
    assert.equal(answers.xlsx.body.subarray(0, 2).toString('latin1'), 'PK');
    assert.equal(answers.pdf.type, 'application/pdf');
    assert.equal(answers.pdf.body.subarray(0, 5).toString('latin1'), '%PDF-');
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('a range that ends before it starts is refused in the page, nothing is fetched', async () => {
    const page = await openPage(browser, `${server.origin}/machine/1/trend?from=${kRange.from}&to=${kRange.to}`);
    const requests = [];
    await page.$eval('#from', (input) => {
        input.value = '2026-12-20';
    });
    await page.$eval('#to', (input) => {
        input.value = '2026-12-10';
    });
    page.on('request', (request) => requests.push(request.url()));
    await page.click('#range button[type="submit"]');
    page.removeAllListeners('request');
    const status = await page.$eval('#range-status', (element) => element.textContent);
    const texts = await page.evaluate(async (range) => {
        const defaults = await fetch('/assets/texts.json').then((reply) => reply.json());
        const line = await fetch(`/api/line/1/machine/1/trend?from=${range.from}&to=${range.to}`).then((reply) => reply.json());
        return { ...defaults, ...line.texts };
    }, kRange);
    assert.equal(status, texts.badRange);
    assert.deepEqual(requests.filter((url) => url.includes('/api/')), []);
    await page.close();
});
