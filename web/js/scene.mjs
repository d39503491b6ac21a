// The panel's scene as the control builds it, drawn as absolutely placed elements inside a
// stage of the panel's pixels. Each object keeps its element; a patch redraws only the objects
// it names.
import { cssColour, fitText, fontPixels, pixelEdge, pixelRect, place, setFont } from './paint.mjs';
import { drawComponent } from './components.mjs';

function kindOf(object) {
    if (object.type !== undefined)
        return 'component';
    if (object.caption !== undefined)
        return 'label';
    return 'shape';
}

function drawLabel(element, label, tpp) {
    const rect = pixelRect(label, tpp);
    place(element, rect);
    element.hidden = !label.visible || rect.width === 0 || rect.height === 0;
    element.style.backgroundColor =
        label.backStyle === 1 && label.backColor !== undefined ? cssColour(label.backColor) : '';
    element.style.color = cssColour(label.foreColor ?? 0);
    const align = label.alignment === 1 ? 'right' : label.alignment === 2 ? 'center' : 'left';
    element.style.textAlign = align;
    const pixels = fontPixels(label.fontSize ?? 8, tpp);
    setFont(element, label.fontName, pixels, label.fontBold);
    element.textContent = label.caption ?? '';
    if (!element.hidden)
        fitText(element, pixels, rect.width);
}

function drawShape(element, shape, tpp) {
    const rect = pixelRect(shape, tpp);
    place(element, rect);
    element.hidden = !shape.visible || rect.width === 0 || rect.height === 0;
    const solid = shape.fillStyle === undefined || shape.fillStyle === 0;
    element.style.backgroundColor =
        solid && shape.fillColor !== undefined ? cssColour(shape.fillColor) : 'transparent';
    const border = shape.borderStyle === 0 ? 0 : Math.min(shape.borderWidth ?? 1, rect.width / 2 + 1);
    element.style.borderStyle = border > 0 ? 'solid' : 'none';
    element.style.borderWidth = `${border}px`;
    element.style.borderColor = cssColour(shape.borderColor ?? shape.fillColor ?? 0);
    const round = shape.shape === 2 || shape.shape === 3;
    element.style.borderRadius = round ? '50%' : shape.shape === 4 || shape.shape === 5
        ? `${Math.min(rect.width, rect.height) / 6}px` : '';
}

export class SceneView {
    // stage: the element the scene is drawn into; hooks: {press(kind, detail)} for the keys.
    constructor(stage, hooks) {
        this.stage = stage;
        this.hooks = hooks;
        this.objects = new Map();
        this.control = {};
        this.status = '';
        this.tpp = 15;
        this.direction = 'ltr';
    }

    get size() {
        return {
            width: pixelEdge(this.control.width ?? 0, this.tpp),
            height: pixelEdge(this.control.height ?? 0, this.tpp),
        };
    }

    show(scene) {
        this.stage.replaceChildren();
        this.objects.clear();
        this.tpp = Number(scene.twipsPerPixel) > 0 ? Number(scene.twipsPerPixel) : 15;
        this.direction = scene.direction === 'rtl' ? 'rtl' : 'ltr';
        this.status = scene.status ?? '';
        this.control = { ...scene.control };
        this.drawControl();
        const entries = Object.entries(scene.objects ?? {});
        // Labels and bars lie below the components, as windowless objects do.
        const order = { shape: 0, label: 0, component: 1 };
        entries.sort(([, a], [, b]) => order[kindOf(a)] - order[kindOf(b)]);
        for (const [name, object] of entries)
            this.add(name, object);
    }

    add(name, object) {
        const kind = kindOf(object);
        const element = document.createElement('div');
        element.className = `object ${kind}`;
        element.dataset.name = name;
        if (kind === 'component')
            element.dataset.type = object.type;
        this.stage.append(element);
        const entry = { element, object: { ...object }, kind };
        this.objects.set(name, entry);
        this.draw(name, entry);
    }

    draw(name, entry) {
        if (entry.kind === 'label')
            drawLabel(entry.element, entry.object, this.tpp);
        else if (entry.kind === 'shape')
            drawShape(entry.element, entry.object, this.tpp);
        else
            drawComponent(entry.element, name, entry.object, this);
    }

    drawControl() {
        const { width, height } = this.size;
        this.stage.style.width = `${width}px`;
        this.stage.style.height = `${height}px`;
        this.stage.style.backgroundColor = cssColour(this.control.backColor ?? 0);
        // The background picture lies at the corner in its own pixels.
        this.stage.style.backgroundImage = this.control.picture
            ? `url("${encodeURI(String(this.control.picture)).replace(/"/g, '%22')}")` : 'none';
    }

    patch(message) {
        if (message.control && Object.keys(message.control).length > 0) {
            Object.assign(this.control, message.control);
            this.drawControl();
            this.stage.dispatchEvent(new Event('resize-stage'));
        }
        let statusChanged = false;
        if (typeof message.status === 'string' && message.status !== this.status) {
            this.status = message.status;
            statusChanged = true;
        }
        for (const [name, changes] of Object.entries(message.objects ?? {})) {
            const entry = this.objects.get(name);
            if (!entry) {
                this.add(name, changes);
                continue;
            }
            Object.assign(entry.object, changes);
            this.draw(name, entry);
        }
        if (statusChanged)
            for (const [name, entry] of this.objects)
                if (entry.object.type === 'Header' && !(message.objects ?? {})[name])
                    this.draw(name, entry);
    }
}
