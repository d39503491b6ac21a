// The overview in a browser: every machine's tile with the figures the control shows for it,
// and a tile that follows a sheet renamed under the server, as the machine page does.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
    browserOrSkip, copyLine, machineCount, openPage, showJson, startServe, stopCleanly, variables,
    waitInPage,
} from './lib/support.mjs';

const browser = await browserOrSkip();
const line = copyLine();
let server;

before(async () => {
    server = await startServe({ lines: [line] });
});

after(async () => {
    try {
        await stopCleanly(server);
    } finally {
        await browser.close();
    }
});

function machineSets(machine) {
    return [`Ch-1.intern<.aktuelle_maschine>=${machine}`];
}

// What a tile should say, read off the control's scene for that machine.
function tileOf(shown, designation) {
    const objects = shown.objects;
    const times = [];
    for (let row = 1; row <= 8; ++row)
        times.push(objects[`DrehBeschriftung(${row})`].visible ? objects[`Zeit(${row})`].caption : '');
    return {
        designation,
        total: objects.DrehGesammt.caption,
        summary: objects.DurchZahl.caption,
        summaryCaption: objects.DurchBeschriftung.caption,
        times,
    };
}

function readTiles(page) {
    return page.$$eval('.tile', (tiles) => tiles.map((tile) => ({
        line: Number(tile.dataset.line),
        machine: Number(tile.dataset.machine),
        state: tile.dataset.state,
        designation: tile.querySelector('h3').textContent,
        total: tile.querySelector('.total-value').textContent,
        summary: tile.querySelector('.summary-value').textContent,
        summaryCaption: tile.querySelector('.summary-caption').textContent.trim(),
        times: [...tile.querySelectorAll('.shares dt')].map((caption, i) =>
            caption.textContent ? tile.querySelectorAll('.share-time')[i].textContent : ''),
        text: tile.textContent,
    })));
}

test('the overview shows every machine with the figures the control shows for it', async () => {
    const page = await openPage(browser, `${server.origin}/`);
    const count = machineCount(line);
    const tiles = await readTiles(page);
    assert.equal(tiles.length, count);
    for (let machine = 1; machine <= count; ++machine) {
        const expected = tileOf(await showJson(line, { sets: machineSets(machine) }),
            variables(line)[`parameter<.maschinenbez_${machine}>`]);
        const tile = tiles.find((candidate) => candidate.machine === machine);
        assert.ok(tile, `no tile for machine ${machine}`);
        const { line: lineId, state, text, machine: number, ...shown } = tile;
        assert.deepEqual(shown, expected, `machine ${machine}`);
        assert.equal(state, 'current', text);
    }
    // The tile leads to its machine's page and trend.
    const links = await page.$$eval('.tile a', (anchors) => anchors.map((a) => new URL(a.href).pathname));
    assert.ok(links.includes('/line/1/machine/2'), links.join(' '));
    assert.ok(links.includes('/line/1/machine/2/trend'), links.join(' '));
    // On a phone's width the tiles stack, each as wide as the page allows, nothing wider.
    await page.setViewport({ width: 390, height: 844 });
    await waitInPage(page, () => new Set([...document.querySelectorAll('.tile')]
        .map((tile) => Math.round(tile.getBoundingClientRect().x))).size === 1);
    const widths = await page.$$eval('.tile', (tiles) => tiles.map((tile) => tile.getBoundingClientRect().width));
    assert.ok(widths.every((width) => width > 300 && width <= 390), widths.join(' '));
    assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= 390));
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('a sheet renamed under the server changes the tile and the machine page', async () => {
    const overview = await openPage(browser, `${server.origin}/`);
    const machine = await openPage(browser, `${server.origin}/machine/1`, { width: 1280, height: 1024 });
    const data = path.join(line, 'data');
    const before = await showJson(line);
    // Which of the scene's objects the page touches from here on.
    await machine.evaluate(() => {
        window.touched = new Set();
        new MutationObserver((records) => {
            for (const record of records) {
                const node = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
                window.touched.add(node?.closest('[data-name]')?.dataset.name ?? `#${node?.id}`);
            }
        }).observe(document.getElementById('stage'), { subtree: true, childList: true, attributes: true, characterData: true });
    });

    // The running shift's sheet goes: the tile says it is missing, the panel's band says why.
    fs.renameSync(path.join(data, 'VRX1_1d.csv'), path.join(data, 'VRX1_1d.moved'));
    await waitInPage(overview, () => document.querySelector('.tile[data-machine="1"]')?.dataset.state === 'missing');
    await waitInPage(machine, () => document.querySelector('.status-band')?.textContent.includes('VRX1_1d'));
    const [missing] = (await readTiles(overview)).filter((tile) => tile.machine === 1);
    assert.match(missing.text, /VRX1_1d/);

    // Another shift's sheet takes its name: its figures show in both pages.
    fs.renameSync(path.join(data, 'VRX1_2d.csv'), path.join(data, 'VRX1_1d.csv'));
    const after = await showJson(line);
    assert.notEqual(after.objects.DrehGesammt.caption, before.objects.DrehGesammt.caption);
    const total = after.objects.DrehGesammt.caption;
    await waitInPage(overview, (expected) => {
        const tile = document.querySelector('.tile[data-machine="1"]');
        return tile?.dataset.state === 'current' && tile.querySelector('.total-value').textContent === expected;
    }, total);
    await waitInPage(machine, (expected) =>
        document.querySelector('[data-name="DrehGesammt"]')?.textContent === expected, total);
    assert.equal(await machine.$eval('.status-band', (band) => band.textContent), '');
    for (let row = 1; row <= 8; ++row) {
        const caption = await machine.$eval(`[data-name="Zeit(${row})"]`, (label) => label.textContent);
        assert.equal(caption, after.objects[`Zeit(${row})`].caption, `Zeit(${row})`);
    }
    // Only what changed was drawn again: not the heading, the shift keys or the footer.
    const touched = await machine.evaluate(() => [...window.touched]);
    assert.ok(touched.includes('DrehGesammt'), touched.join(' '));
    for (const unchanged of ['Überschrift', 'SchichtTaste(1)', 'SchichtTaste(8)', 'Fußzeile', '#stage'])
        assert.ok(!touched.includes(unchanged), `${unchanged} drawn again: ${touched.join(' ')}`);
    assert.deepEqual([...overview.errors, ...machine.errors], []);
    await overview.close();
    await machine.close();
});
