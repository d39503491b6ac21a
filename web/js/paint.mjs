// What the panel's painters share, in the browser: twips to pixels with edges on the nearest
// pixel, 0xBBGGRR colours, raised edges, the nine alignment cells and point sizes.
export const kBevelTwips = 30;
const kTwipsPerPoint = 20;
export const kLegiblePixels = 8;

export const colours = {
    footerFace: '#c8ccd2',
    light: '#f4f4f4',
    dark: '#202020',
    disabledText: '#808080',
};

export function pixelEdge(twips, tpp) {
    return Math.floor(twips / tpp + 0.5);
}

export function pixelLength(twips, tpp) {
    return twips <= 0 ? 0 : Math.max(1, pixelEdge(twips, tpp));
}

export function pixelRect(object, tpp) {
    const x0 = pixelEdge(object.left ?? 0, tpp);
    const y0 = pixelEdge(object.top ?? 0, tpp);
    const x1 = pixelEdge((object.left ?? 0) + (object.width ?? 0), tpp);
    const y1 = pixelEdge((object.top ?? 0) + (object.height ?? 0), tpp);
    return { x: x0, y: y0, width: Math.max(0, x1 - x0), height: Math.max(0, y1 - y0) };
}

export function cssColour(bgr) {
    const value = Number(bgr) >>> 0;
    const r = value & 0xff, g = (value >> 8) & 0xff, b = (value >> 16) & 0xff;
    return `rgb(${r}, ${g}, ${b})`;
}

export function rgbOf(bgr) {
    const value = Number(bgr) >>> 0;
    return [value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff];
}

// The point size of a font at the scene's twips per pixel, in CSS pixels.
export function fontPixels(points, tpp) {
    return (points * kTwipsPerPoint) / tpp;
}

export function place(element, rect) {
    element.style.left = `${rect.x}px`;
    element.style.top = `${rect.y}px`;
    element.style.width = `${rect.width}px`;
    element.style.height = `${rect.height}px`;
}

export function setFont(element, name, pixels, bold) {
    element.style.fontFamily = `"${String(name || 'Lucida Sans Unicode').replace(/"/g, '')}", "Lucida Sans Unicode", sans-serif`;
    element.style.fontSize = `${pixels}px`;
    element.style.fontWeight = bold ? 'bold' : 'normal';
}

// The element's face as a canvas font at a size, from what setFont set: reading the computed
// style instead would lay the page out again for every caption a patch changes.
function canvasFont(element, pixels) {
    return `${element.style.fontWeight || 'normal'} ${pixels}px ${element.style.fontFamily || 'sans-serif'}`;
}

// Light above and left when raised, as the panel's keys: borders of a border box.
export function setBevel(element, width, topLeft, bottomRight) {
    element.style.borderStyle = width > 0 ? 'solid' : 'none';
    element.style.borderWidth = `${width}px`;
    element.style.borderTopColor = topLeft;
    element.style.borderLeftColor = topLeft;
    element.style.borderBottomColor = bottomRight;
    element.style.borderRightColor = bottomRight;
}

// Alignments 0..8: left, centre, right in the top, middle and bottom row, as flex placement.
export function setCell(element, alignment) {
    const column = alignment % 3;
    const row = Math.floor(alignment / 3);
    const places = ['flex-start', 'center', 'flex-end'];
    element.style.justifyContent = places[column] ?? 'center';
    element.style.alignItems = places[row] ?? 'center';
}

let measuring = null;

// The advance of an element's text in its own font at a size, as the panel's font metrics give it.
function advance(element, pixels) {
    measuring ??= document.createElement('canvas').getContext('2d');
    measuring.font = canvasFont(element, pixels);
    return measuring.measureText(element.textContent).width;
}

// Text too wide for its box is made smaller, down to a legible size, then ends in an ellipsis
// (the stylesheet's text-overflow), as the panel fits its captions. Figures are never
// shortened: they run over their box.
export function fitText(element, designPixels, width) {
    element.style.fontSize = `${designPixels}px`;
    element.classList.remove('overflows');
    const natural = advance(element, designPixels);
    if (width <= 0 || natural <= width || natural <= 0)
        return;
    const smallest = Math.min(1, kLegiblePixels / designPixels);
    let scale = Math.max(smallest, width / natural);
    for (let i = 0; i < 8; ++i) {
        if (advance(element, designPixels * scale) <= width || scale <= smallest)
            break;
        scale = Math.max(smallest, scale * 0.97);
    }
    element.style.fontSize = `${designPixels * scale}px`;
    if (advance(element, designPixels * scale) > width && !/\p{L}/u.test(element.textContent))
        element.classList.add('overflows');
}
