// The machine page in a browser: the scene's geometry, right to left in Arabic, and a viewer's
// own choices, which change neither the line's files nor another viewer's page.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
    browserOrSkip, copyLine, openPage, showJson, startServe, stopCleanly, treeHash,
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

const kTwipsPerPixel = 15;
const kPanel = { width: 1280, height: 1024 };

function boxesOf(page) {
    return page.$$eval('[data-name]', (elements) => Object.fromEntries(elements.map((element) => {
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return [element.dataset.name, {
            x: box.x, y: box.y, width: box.width, height: box.height, shown: !element.hidden,
            color: style.color, fontSize: parseFloat(style.fontSize), fontWeight: style.fontWeight,
            fontFamily: style.fontFamily, text: element.textContent,
        }];
    })));
}

function rgb(bgr) {
    return `rgb(${bgr & 0xff}, ${(bgr >> 8) & 0xff}, ${(bgr >> 16) & 0xff})`;
}

function pageScene(page) {
    return page.evaluate(() => ({
        dir: document.documentElement.dir,
        heading: document.querySelector('[data-name="Überschrift"]')?.textContent,
        total: document.querySelector('[data-name="DrehGesammt"]')?.textContent,
        pressed: [...document.querySelectorAll('[data-type="Key"].pressed')].map((key) => key.dataset.name),
        language: document.body.dataset.language,
        shift: document.body.dataset.shift,
        archive: document.body.dataset.archive,
    }));
}

test('the page draws every object of the scene where the control puts it, within a pixel', async () => {
    const shown = await showJson(line);
    const page = await openPage(browser, `${server.origin}/machine/1`, kPanel);
    const boxes = await boxesOf(page);
    let compared = 0;
    for (const [name, object] of Object.entries(shown.objects)) {
        if (!object.visible || !(object.width > 0) || !(object.height > 0) || object.type === 'VRXShiftSelect')
            continue;
        const box = boxes[name];
        assert.ok(box, `${name} is not drawn`);
        assert.ok(box.shown, `${name} is hidden`);
        const expected = {
            x: object.left / kTwipsPerPixel, y: object.top / kTwipsPerPixel,
            width: object.width / kTwipsPerPixel, height: object.height / kTwipsPerPixel,
        };
        for (const side of ['x', 'y', 'width', 'height'])
            assert.ok(Math.abs(box[side] - expected[side]) <= 1,
                `${name} ${side}: ${box[side]} in the page, ${expected[side]} in the scene`);
        if (object.caption !== undefined && object.type === undefined) {
            assert.equal(box.text, object.caption, name);
            assert.equal(box.color, rgb(object.foreColor), `${name} colour`);
            // Points as the panel's pixels: 20 twips each; a caption made smaller to fit only.
            assert.ok(box.fontSize <= (object.fontSize * 20) / kTwipsPerPixel + 0.01, `${name} font size`);
            assert.ok(box.fontSize >= 8, `${name} font size`);
            assert.ok(box.fontFamily.includes(object.fontName), `${name} font ${box.fontFamily}`);
            assert.equal(Number(box.fontWeight) >= 700, object.fontBold, `${name} bold`);
        }
        ++compared;
    }
    assert.ok(compared > 30, `only ${compared} objects compared`);
    // The stage is the panel's size at its full scale in a window of that size.
    const stage = await page.$eval('#stage', (element) => element.getBoundingClientRect().toJSON());
    assert.deepEqual([stage.x, stage.y, stage.width, stage.height],
        [0, 0, shown.control.width / kTwipsPerPixel, shown.control.height / kTwipsPerPixel]);
    // A narrow window (a phone) scales the whole stage down, keeping its proportions.
    await page.setViewport({ width: 390, height: 844 });
    await waitInPage(page, () => Math.abs(document.getElementById('stage').getBoundingClientRect().width - 390) <= 1);
    const small = await page.$eval('#stage', (element) => element.getBoundingClientRect().toJSON());
    assert.ok(Math.abs(small.width - 390) <= 1, `stage ${small.width} wide at 390`);
    assert.ok(Math.abs(small.height / small.width - stage.height / stage.width) < 0.01);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('the Arabic page reads right to left with the Arabic tables\' texts', async () => {
    const arabic = await showJson(line, { actions: ['language:ar'] });
    const page = await openPage(browser, `${server.origin}/machine/1?lang=ar`, kPanel);
    const shown = await pageScene(page);
    assert.equal(shown.dir, 'rtl');
    assert.equal(shown.language, 'ar');
    assert.equal(shown.heading, arabic.objects['Überschrift'].caption);
    assert.match(shown.heading, /\p{Script=Arabic}/u);
    const current = await page.$eval('[data-type="Header"] .language.current', (button) => button.dataset.code);
    assert.equal(current, 'ar');
    await page.close();
});

test('a viewer\'s shift, archive and language are its own: the line and other viewers stay as they were', async () => {
    const hash = treeHash(line);
    const mine = await openPage(browser, `${server.origin}/machine/1`, kPanel);
    const other = await openPage(browser, `${server.origin}/machine/1`, kPanel);
    const otherBefore = await pageScene(other);
    const otherBoxes = await boxesOf(other);

    // Input goes to the page in front (a tab behind runs no frames).
    await mine.bringToFront();
    // Shift key 3: the control's figures of that shift.
    const third = await showJson(line, { actions: ['press:3'] });
    await mine.click('[data-name="SchichtTaste(3)"]');
    await waitInPage(mine, (total) => document.body.dataset.shift === '3'
        && document.querySelector('[data-name="DrehGesammt"]')?.textContent === total,
    third.objects.DrehGesammt.caption);
    assert.deepEqual((await pageScene(mine)).pressed, ['SchichtTaste(3)']);

    // German: the scene again in the German tables' words, shift 3 kept.
    const german = await showJson(line, { actions: ['press:3', 'language:de'] });
    await mine.click('[data-type="Header"] .language[data-code="de"]');
    await waitInPage(mine, (heading) => document.body.dataset.language === 'de'
        && document.querySelector('[data-name="Überschrift"]')?.textContent === heading,
    german.objects['Überschrift'].caption);
    assert.equal((await pageScene(mine)).total, german.objects.DrehGesammt.caption);

    // Key 8 opens this viewer's picker; Esc closes it, a pick shows the archived shift.
    await mine.click('[data-name="SchichtTaste(8)"]');
    await waitInPage(mine, () => !document.getElementById('picker').hidden
        && document.querySelectorAll('#picker-list li').length > 0);
    assert.equal(await other.$eval('#picker', (picker) => picker.hidden), true);
    await mine.keyboard.press('Escape');
    await waitInPage(mine, () => document.getElementById('picker').hidden);
    await mine.click('[data-name="SchichtTaste(8)"]');
    await waitInPage(mine, () => !document.getElementById('picker').hidden
        && document.querySelectorAll('#picker-list li').length > 0);
    const archived = await mine.$$eval('#picker-list li:not(.unreadable)', (items) => items.length);
    assert.ok(archived > 0, 'no shift to pick');
    await mine.keyboard.press('End');
    await mine.keyboard.press('Enter');
    await waitInPage(mine, () => document.getElementById('picker').hidden
        && (document.body.dataset.archive !== '' || document.body.dataset.shift !== '3'));

    assert.deepEqual(await pageScene(other), otherBefore);
    assert.deepEqual(await boxesOf(other), otherBoxes);
    assert.equal(treeHash(line), hash, 'the line\'s files changed');
    assert.deepEqual([...mine.errors, ...other.errors], []);
    await mine.close();
    await other.close();
});

test('the control\'s message reaches the page as a notice that does not stop the page', async () => {
    // A key's picture gone: the control says so in a message box, answered as show answers it.
    const broken = copyLine();
    fs.rmSync(path.join(broken, 'components', 'Rotavist', 'RotavistMore_1280.gif'));
    const own = await startServe({ lines: [broken] });
    try {
        // A scene no one looked at yet (the overview's are made when the server starts).
        const page = await openPage(browser, `${own.origin}/machine/1?shift=2`, kPanel);
        await waitInPage(page, () => document.querySelector('#notices .notice'));
        const notice = await page.$eval('#notices .notice span', (text) => text.textContent);
        assert.match(notice, /RotavistMore_1280\.gif/);
        // The scene is there beside it, and the notice goes when closed.
        const total = (await showJson(broken, { actions: ['press:2'] })).objects.DrehGesammt.caption;
        assert.equal(await page.$eval('[data-name="DrehGesammt"]', (label) => label.textContent), total);
        await page.bringToFront();
        await page.click('#notices .notice button');
        assert.equal(await page.$$eval('#notices .notice', (notices) => notices.length), 0);
        assert.deepEqual(page.errors, []);
        await page.close();
    } finally {
        await stopCleanly(own);
    }
});
