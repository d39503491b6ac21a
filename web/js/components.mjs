// The outside components of the scene, drawn as the panel's host draws them: shift keys,
// the header with its language buttons and status band, the heading, the footer keys.
import {
    colours, cssColour, fitText, fontPixels, kBevelTwips, pixelLength, pixelRect, place, rgbOf,
    setBevel, setCell, setFont,
} from './paint.mjs';
import { maskedPicture } from './pictures.mjs';

const kFooterKeys = 11;
const header = {
    top: '#333a46', bottom: '#1c2129', button: '#4a5361', current: '#e8b030',
    buttonLight: '#6f7c91', currentLight: '#ffe53e', band: '#ffc857',
    buttonWidth: 1650, buttonHeight: 600, buttonGap: 120, buttonMargin: 225,
};
const footer = { band: '#2b2f36', idle: '#5a5f68' };

function child(parent, className, tag = 'div') {
    const element = document.createElement(tag);
    element.className = className;
    parent.append(element);
    return element;
}

// Pictures of the line come as addresses of the server; anything else is not drawn.
function pictureUrl(picture) {
    return typeof picture === 'string' && picture.startsWith('/') ? picture : null;
}

function drawKey(element, name, key, view) {
    const tpp = view.tpp;
    const rect = pixelRect(key, tpp);
    place(element, rect);
    element.replaceChildren();
    element.hidden = !key.visible || rect.width === 0;
    const down = Boolean(key.pressed);
    element.classList.toggle('pressed', down);
    element.style.backgroundColor = cssColour(down ? key.backcolortasteunten : key.backcolor);
    const light = cssColour(key.shadowcolortopleft ?? 0xffffff);
    const dark = cssColour(key.shadowcolorbottomright ?? 0);
    const bevel = pixelLength(kBevelTwips, tpp);
    if (down)
        setBevel(element, bevel, dark, light);
    else
        setBevel(element, bevel, light, dark);
    const face = child(element, 'face');
    // A pressed key's face sinks in.
    face.style.transform = down ? 'translate(1px, 1px)' : '';
    // Picture and caption each take their own cell of the face.
    const url = pictureUrl(key.picture);
    if (url) {
        const layer = child(face, 'layer');
        setCell(layer, key.picalignment ?? 4);
        const canvas = maskedPicture(url, rgbOf(key.maskcolor ?? 0));
        canvas.className = 'picture';
        layer.append(canvas);
    }
    const caption = key.caption ?? '';
    if (caption) {
        const layer = child(face, 'layer');
        const text = child(layer, 'caption', 'span');
        text.textContent = caption;
        setFont(text, key.fontName, fontPixels(key.fontSize ?? 8, tpp), key.fontBold);
        text.style.color = key.enabled === false ? colours.disabledText : cssColour(key.forecolor ?? 0);
        // A caption alone is centred in its key whatever row it asks for.
        const alignment = key.textalignment ?? 4;
        setCell(layer, url ? alignment : (alignment % 3) + 3);
    }
    element.classList.toggle('selectable', key.selectable !== false && key.enabled !== false);
    const number = /\((\d+)\)$/.exec(name);
    element.onclick = number ? () => view.hooks.pressShiftKey(Number(number[1])) : null;
}

function headerButtonRect(rect, i, count, tpp) {
    const width = pixelLength(header.buttonWidth, tpp);
    const height = Math.min(rect.height, pixelLength(header.buttonHeight, tpp));
    const gap = pixelLength(header.buttonGap, tpp);
    const right = rect.width - pixelLength(header.buttonMargin, tpp);
    const x = right - width - (count - 1 - i) * (width + gap);
    return { x, y: Math.floor((rect.height - height) / 2), width, height };
}

function drawHeader(element, name, object, view) {
    const tpp = view.tpp;
    const rect = pixelRect(object, tpp);
    place(element, rect);
    element.hidden = !object.visible;
    element.replaceChildren();
    element.style.background = `linear-gradient(${header.top}, ${header.bottom})`;
    const languages = Array.isArray(object.languages) ? object.languages : [];
    const margin = pixelLength(kBevelTwips * 6, tpp);
    const bevel = pixelLength(kBevelTwips / 2, tpp);
    languages.forEach((language, i) => {
        const button = child(element, 'language', 'button');
        const chosen = language.code === object.current;
        const box = headerButtonRect(rect, i, languages.length, tpp);
        place(button, box);
        button.type = 'button';
        button.lang = language.code;
        button.dataset.code = language.code;
        button.textContent = language.name ?? language.code;
        button.classList.toggle('current', chosen);
        button.setAttribute('aria-pressed', String(chosen));
        button.style.backgroundColor = chosen ? header.current : header.button;
        button.style.color = chosen ? colours.dark : colours.light;
        setBevel(button, bevel, chosen ? colours.dark : header.buttonLight,
            chosen ? header.currentLight : colours.dark);
        setFont(button, 'Lucida Sans Unicode', box.height * 0.42, true);
        button.onclick = () => view.hooks.chooseLanguage(language.code);
    });
    // The status band: between the left edge and the first language button.
    const right = languages.length > 0
        ? headerButtonRect(rect, 0, languages.length, tpp).x - margin : rect.width - margin;
    const band = child(element, 'status-band');
    place(band, { x: margin, y: 0, width: Math.max(0, right - margin), height: rect.height });
    band.setAttribute('role', 'status');
    band.dir = view.direction;
    band.style.color = header.band;
    band.style.textAlign = view.direction === 'rtl' ? 'right' : 'left';
    band.style.lineHeight = `${rect.height}px`;
    band.textContent = view.status;
    const pixels = rect.height * 0.3;
    setFont(band, 'Lucida Sans Unicode', pixels, true);
    fitText(band, pixels, Math.max(0, right - margin));
}

function lightness([r, g, b]) {
    return (Math.max(r, g, b) + Math.min(r, g, b)) / 2;
}

function drawTitle(element, name, title, view) {
    const tpp = view.tpp;
    const rect = pixelRect(title, tpp);
    place(element, rect);
    element.hidden = !title.visible;
    element.replaceChildren();
    const background = title.backColor ?? 0xffffff;
    element.style.backgroundColor = cssColour(background);
    const alignment = title.alignment ?? 0;
    const text = child(element, 'caption', 'span');
    const margin = pixelLength(kBevelTwips * 6, tpp);
    place(text, { x: margin, y: 0, width: Math.max(0, rect.width - 2 * margin), height: rect.height });
    text.style.lineHeight = `${rect.height}px`;
    text.style.textAlign = alignment === 1 || alignment === 4 ? 'center'
        : alignment === 2 || alignment === 3 ? 'right' : 'left';
    // The heading has no text colour of its own: it stands out from its background.
    text.style.color = lightness(rgbOf(background)) > 150 ? colours.dark : colours.light;
    text.textContent = title.caption ?? '';
    const pixels = fontPixels(title.fontSize ?? 8, tpp);
    setFont(text, title.fontName, pixels, title.fontBold);
    fitText(text, pixels, Math.max(0, rect.width - 2 * margin));
}

function footerKeyEdge(width, part) {
    return Math.round((width * part) / kFooterKeys);
}

function drawFooter(element, name, object, view) {
    const tpp = view.tpp;
    const rect = pixelRect(object, tpp);
    place(element, rect);
    element.hidden = !object.visible;
    element.replaceChildren();
    element.style.backgroundColor = footer.band;
    const bevel = pixelLength(kBevelTwips, tpp);
    const gap = pixelLength(kBevelTwips * 2, tpp);
    const keys = Array.isArray(object.keys) ? object.keys : [];
    for (let k = 1; k <= kFooterKeys; ++k) {
        const key = keys[k - 1] ?? { enabled: false };
        const x0 = footerKeyEdge(rect.width, k - 1), x1 = footerKeyEdge(rect.width, k);
        const slot = child(element, 'footer-key');
        slot.dataset.key = String(k);
        place(slot, {
            x: x0 + Math.floor(gap / 2), y: gap,
            width: x1 - x0 - 2 * Math.floor(gap / 2),
            height: rect.height - 2 * gap,
        });
        slot.classList.toggle('idle', !key.enabled);
        const url = key.loaded !== false ? pictureUrl(key.picture) : null;
        if (key.enabled) {
            slot.style.backgroundColor = colours.footerFace;
            setBevel(slot, bevel, colours.light, colours.dark);
        } else {
            slot.style.backgroundColor = footer.idle;
            slot.style.borderStyle = 'solid';
            slot.style.borderWidth = `${bevel}px`;
            slot.style.borderColor = footer.idle;
        }
        if (url) {
            const picture = child(slot, 'picture', 'img');
            picture.alt = '';
            picture.src = url;
        } else if (key.enabled) {
            const label = child(slot, 'caption', 'span');
            label.textContent = `F${k}`;
            setFont(label, 'Lucida Sans Unicode', (rect.height - 2 * gap - 2 * bevel) * 0.3, true);
        }
    }
}

function drawOther(element, name, object, view) {
    const rect = pixelRect(object, view.tpp);
    place(element, rect);
    element.hidden = !object.visible || rect.width === 0 || rect.height === 0;
    element.textContent = object.type;
    element.classList.add('unknown');
}

const painters = {
    Key: drawKey,
    Header: drawHeader,
    VWSIndex: drawTitle,
    'Fußzeile': drawFooter,
};

export function drawComponent(element, name, object, view) {
    // The control's own shift selection is never open in a viewer's scene: each viewer has a
    // picker of its own. The language selection has no face.
    if (object.type === 'VRXShiftSelect' || object.type === 'VWSLangSelect') {
        element.hidden = true;
        return;
    }
    (painters[object.type] ?? drawOther)(element, name, object, view);
}
