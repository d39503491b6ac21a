// Two lines on a real mosquitto: each line's sheets come from its own prefix on the broker,
// published by `rotavist publish` from its logger's files; the panels' folders hold no sheet.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { retainedMessages } from './lib/retained.mjs';
import {
    browserOrSkip, copyLine, openPage, showJson, startMosquitto, startRotavist, startServe, stopCleanly,
    treeHash, waitInPage,
} from './lib/support.mjs';

const browser = await browserOrSkip({ broker: true });
let broker;
let server;
const publishers = [];
const loggers = [copyLine(), copyLine()];
const panels = [copyLine(), copyLine()];

before(async () => {
    broker = await startMosquitto();
    // The second line's machine 1 runs what the first ran in shift 2, so the lines differ.
    const data = path.join(loggers[1], 'data');
    fs.renameSync(path.join(data, 'VRX1_2d.csv'), path.join(data, 'VRX1_1d.csv'));
    panels.forEach((panel, i) => {
        fs.rmSync(path.join(panel, 'data'), { recursive: true, force: true });
        fs.writeFileSync(path.join(panel, 'line.json'), JSON.stringify({ mqtt: broker.url(`plant${i + 1}`) }));
    });
    loggers.forEach((logger, i) =>
        publishers.push(startRotavist(['publish', '--line', logger, '--mqtt', broker.url(`plant${i + 1}`)])));
    server = await startServe({ lines: panels });
});

after(async () => {
    try {
        await stopCleanly(server);
    } finally {
        for (const publisher of publishers)
            await publisher.stop();
        await broker?.stop();
        await browser.close();
    }
});

test('the overview shows two lines from the broker, each with its own figures', async () => {
    const expected = await Promise.all(loggers.map((logger) => showJson(logger)));
    assert.notEqual(expected[0].objects.DrehGesammt.caption, expected[1].objects.DrehGesammt.caption);
    const page = await openPage(browser, `${server.origin}/`);
    await waitInPage(page, (totals) => totals.every((total, i) => {
        const tile = document.querySelector(`.tile[data-line="${i + 1}"][data-machine="1"]`);
        return tile?.querySelector('.total-value')?.textContent === total;
    }), expected.map((shown) => shown.objects.DrehGesammt.caption), 30000);
    assert.equal(await page.$$eval('section.line', (sections) => sections.length), 2);

    // The second line's machine page shows that line's scene.
    const machine = await openPage(browser, `${server.origin}/line/2/machine/1`, { width: 1280, height: 1024 });
    await waitInPage(machine, (total) =>
        document.querySelector('[data-name="DrehGesammt"]')?.textContent === total,
    expected[1].objects.DrehGesammt.caption, 30000);
    assert.deepEqual([...page.errors, ...machine.errors], []);
    await page.close();
    await machine.close();
});

test('a viewer\'s shift and language on a broker\'s line publish nothing and write nothing', async () => {
    const page = await openPage(browser, `${server.origin}/line/1/machine/1`, { width: 1280, height: 1024 });
    const expected = await showJson(loggers[0], { actions: ['press:2'] });
    // Whatever the publisher still sends has arrived: the panel shows the logger's figures.
    await waitInPage(page, (total) =>
        document.querySelector('[data-name="DrehGesammt"]')?.textContent === total,
    (await showJson(loggers[0])).objects.DrehGesammt.caption, 30000);
    const topics = await retainedMessages(broker.port, 'plant1');
    assert.ok(topics.size > 0, 'the publisher left retained sheets');
    const hashes = panels.map((panel) => treeHash(panel));

    await page.bringToFront();
    await page.click('[data-name="SchichtTaste(2)"]');
    await waitInPage(page, (total) => document.body.dataset.shift === '2'
        && document.querySelector('[data-name="DrehGesammt"]')?.textContent === total,
    expected.objects.DrehGesammt.caption, 30000);
    await page.click('[data-type="Header"] .language[data-code="de"]');
    await waitInPage(page, () => document.body.dataset.language === 'de');

    assert.deepEqual(await retainedMessages(broker.port, 'plant1'), topics);
    assert.deepEqual(panels.map((panel) => treeHash(panel)), hashes);
    assert.deepEqual(page.errors, []);
    await page.close();
});
