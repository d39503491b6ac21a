// The machine page: the panel's scene, live, with the viewer's own shift keys, archive picker
// and language buttons. The viewer's choices move only this page to another scene.
import { connectLive } from './live.mjs';
import { showNotice } from './notices.mjs';
import { Picker } from './picker.mjs';
import { machinePath, machineRoute, queryValue, rememberQuery, webSocketUrl } from './route.mjs';
import { SceneView } from './scene.mjs';
import { applyTexts, loadDefaults, setDirection, setTexts } from './texts.mjs';

const kArchiveKey = 8;

const route = machineRoute();
const view = {
    shift: Number(queryValue('shift')) || 1,
    archive: queryValue('archive'),
    language: queryValue('lang'),
};

const stage = document.getElementById('stage');
let live = null;

function fitStage() {
    const { width, height } = scene.size;
    if (width <= 0 || height <= 0)
        return;
    const scale = Math.min(window.innerWidth / width, window.innerHeight / height);
    stage.style.transform = `scale(${scale})`;
    stage.dataset.scale = String(scale);
    // Centred in the window where the window is wider or taller than the panel.
    stage.style.left = `${Math.max(0, (window.innerWidth - width * scale) / 2)}px`;
    stage.style.top = `${Math.max(0, (window.innerHeight - height * scale) / 2)}px`;
}

function send(choice) {
    live.send({ type: 'view', ...choice });
}

function remember() {
    rememberQuery('shift', view.archive ? null : view.shift === 1 ? null : view.shift);
    rememberQuery('archive', view.archive);
    rememberQuery('lang', view.language);
}

const picker = new Picker(document.getElementById('picker'), (choice) => {
    if (choice.archive) {
        view.archive = choice.archive;
    } else {
        view.shift = choice.shift;
        view.archive = null;
    }
    remember();
    send(choice);
});

const scene = new SceneView(stage, {
    pressShiftKey(k) {
        if (k === kArchiveKey) {
            const query = view.language ? `?lang=${encodeURIComponent(view.language)}` : '';
            picker.open(`/api/line/${route.line}/machine/${route.machine}/shifts${query}`);
            return;
        }
        view.shift = k;
        view.archive = null;
        remember();
        send({ shift: k });
    },
    chooseLanguage(code) {
        view.language = code;
        remember();
        send({ language: code });
    },
});

const kFontWaitMs = 3000;

// The panel's faces the scene names, loaded before it is drawn: a caption is fitted to its
// label in the face it is shown in.
function loadFonts(sceneJson) {
    if (!document.fonts?.load)
        return Promise.resolve();
    const wanted = new Set();
    for (const object of Object.values(sceneJson?.objects ?? {}))
        if (object.fontName)
            wanted.add(`${object.fontBold ? 'bold' : 'normal'} 16px "${String(object.fontName).replace(/"/g, '')}"`);
    wanted.add('bold 16px "Lucida Sans Unicode"');
    const loads = Promise.all([...wanted].map((font) => document.fonts.load(font).catch(() => null)));
    return Promise.race([loads, new Promise((resolve) => setTimeout(resolve, kFontWaitMs))]);
}

let handled = Promise.resolve();

// Messages are handled in their order; a scene may wait for its fonts first.
function receive(message) {
    handled = handled.then(() => handle(message));
}

async function handle(message) {
    if (message.type === 'scene') {
        await loadFonts(message.scene);
        const chosen = message.view ?? {};
        if (chosen.language)
            view.language = chosen.language;
        // What this page shows, for a reader of the page (and its tests).
        document.body.dataset.shift = chosen.shift ?? '';
        document.body.dataset.archive = chosen.archive ?? '';
        document.body.dataset.language = chosen.language ?? '';
        setTexts(message.scene?.texts);
        setDirection(message.scene?.direction, view.language);
        applyTexts();
        scene.show(message.scene ?? {});
        fitStage();
        document.body.dataset.ready = 'true';
    } else if (message.type === 'patch') {
        scene.patch(message);
    } else if (message.type === 'notice' && typeof message.text === 'string') {
        showNotice(message.text);
    }
}

async function start() {
    await loadDefaults();
    applyTexts();
    if (!route) {
        document.body.textContent = 'Not a machine.';
        return;
    }
    document.getElementById('trend-link').href = `${machinePath(route.line, route.machine)}/trend`;
    const fonts = document.createElement('link');
    fonts.rel = 'stylesheet';
    fonts.href = `/fonts.css?line=${route.line}`;
    // Its faces are known to the page once the rules are in.
    await new Promise((resolve) => {
        fonts.onload = resolve;
        fonts.onerror = resolve;
        document.head.append(fonts);
    });
    window.addEventListener('resize', fitStage);
    stage.addEventListener('resize-stage', fitStage);
    document.fonts?.addEventListener?.('loadingdone', () => {
        // Captions were fitted with the fallback face; fit them again with the panel's.
        for (const [name, entry] of scene.objects)
            scene.draw(name, entry);
    });
    live = connectLive(() => webSocketUrl('/ws/machine', {
        line: route.line,
        machine: route.machine,
        shift: view.archive ? null : view.shift,
        archive: view.archive,
        lang: view.language,
    }), receive);
}

start();
