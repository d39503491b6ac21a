// Two small charts drawn as SVG: a figure over the shifts as a line with points, and the eight
// class shares of each shift as stacked bars. Gaps (a shift without the figure) stay gaps.
const kNamespace = 'http://www.w3.org/2000/svg';
const kWidest = 1000;
const kNarrowest = 320;
const kLabelPixels = 80;
const kMargin = { left: 48, right: 12, top: 12, bottom: 40 };
export const kShareColours = ['#1b9e77', '#d95f02', '#7570b3', '#e7298a', '#66a61e', '#e6ab02',
    '#a6761d', '#666666'];

function svg(tag, attributes = {}, text) {
    const element = document.createElementNS(kNamespace, tag);
    for (const [name, value] of Object.entries(attributes))
        element.setAttribute(name, String(value));
    if (text !== undefined)
        element.textContent = text;
    return element;
}

function niceTop(value) {
    if (!(value > 0))
        return 1;
    const power = 10 ** Math.floor(Math.log10(value));
    for (const step of [1, 2, 2.5, 5, 10])
        if (step * power >= value)
            return step * power;
    return 10 * power;
}

// Drawn at the container's own width, so its text keeps its size on a phone.
function frame(container, labels, top, format, rightToLeft) {
    const width = Math.max(kNarrowest, Math.min(kWidest, container.clientWidth || kWidest));
    const height = Math.round(Math.max(200, Math.min(280, width * 0.3)));
    const root = svg('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img' });
    const plotWidth = width - kMargin.left - kMargin.right;
    const plotHeight = height - kMargin.top - kMargin.bottom;
    const step = labels.length > 0 ? plotWidth / labels.length : plotWidth;
    // Right to left the first shift stands at the right, as the language reads.
    const x = (i) => rightToLeft ? kMargin.left + plotWidth - (i + 0.5) * step : kMargin.left + (i + 0.5) * step;
    const y = (value) => kMargin.top + plotHeight - (value / top) * plotHeight;
    // Ticks on round figures: 250 in fifths, 200 in quarters.
    const lead = top / 10 ** Math.floor(Math.log10(top));
    const divisions = lead === 2.5 || lead === 5 ? 5 : 4;
    for (let tick = 0; tick <= divisions; ++tick) {
        const value = (top * tick) / divisions;
        root.append(svg('line', { class: 'grid', x1: kMargin.left, x2: width - kMargin.right, y1: y(value), y2: y(value) }));
        root.append(svg('text', { x: kMargin.left - 4, y: y(value) + 4, 'text-anchor': 'end' }, format(value)));
    }
    root.append(svg('line', { class: 'axis', x1: kMargin.left, x2: width - kMargin.right, y1: y(0), y2: y(0) }));
    const every = Math.max(1, Math.ceil(labels.length / Math.max(1, Math.floor(plotWidth / kLabelPixels))));
    labels.forEach((label, i) => {
        if (i % every === 0)
            root.append(svg('text', { x: x(i), y: height - kMargin.bottom + 16, 'text-anchor': 'middle' }, label));
    });
    return { root, x, y, step };
}

// values: a number or null per label.
export function lineChart(container, labels, values, rightToLeft) {
    const numbers = values.filter((value) => typeof value === 'number');
    const top = niceTop(Math.max(0, ...numbers));
    const { root, x, y } = frame(container, labels, top, (value) => String(Math.round(value * 10) / 10), rightToLeft);
    let path = '';
    values.forEach((value, i) => {
        if (typeof value !== 'number') {
            path += ' ';
            return;
        }
        const joined = i > 0 && typeof values[i - 1] === 'number';
        path += `${joined ? 'L' : 'M'}${x(i).toFixed(1)},${y(value).toFixed(1)}`;
    });
    if (path.trim())
        root.append(svg('path', { class: 'line', d: path.trim() }));
    values.forEach((value, i) => {
        if (typeof value === 'number') {
            const point = svg('circle', { class: 'point', cx: x(i), cy: y(value), r: 3 });
            point.append(svg('title', {}, `${labels[i]}: ${value}`));
            root.append(point);
        }
    });
    container.replaceChildren(root);
}

// shares: per label eight percentages or nulls.
export function stackedBars(container, labels, shares, captions, rightToLeft) {
    const { root, x, y, step } = frame(container, labels, 100, (value) => `${Math.round(value)} %`, rightToLeft);
    const barWidth = Math.max(2, step * 0.7);
    shares.forEach((row, i) => {
        let base = 0;
        (row ?? []).forEach((share, k) => {
            if (typeof share !== 'number' || share <= 0)
                return;
            const part = svg('rect', {
                x: x(i) - barWidth / 2, y: y(Math.min(100, base + share)), width: barWidth,
                height: Math.max(0, y(base) - y(Math.min(100, base + share))), fill: kShareColours[k % kShareColours.length],
            });
            part.append(svg('title', {}, `${labels[i]} · ${captions[k] ?? ''}: ${share.toFixed(1)} %`));
            root.append(part);
            base += share;
        });
    });
    container.replaceChildren(root);
}
