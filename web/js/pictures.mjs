// Pictures of the line: a key's picture has its mask colour made transparent, drawn through a
// canvas (the pictures are the page's own origin, so their pixels may be read).
const loaded = new Map();

function image(url) {
    if (!loaded.has(url)) {
        loaded.set(url, new Promise((resolve, reject) => {
            const picture = new Image();
            picture.onload = () => resolve(picture);
            picture.onerror = () => reject(new Error(`picture ${url} not loaded`));
            picture.src = url;
        }));
    }
    return loaded.get(url);
}

// A canvas of the picture at its own size with every pixel of the mask colour ([r, g, b])
// transparent; an empty canvas while it loads or when it cannot be loaded.
export function maskedPicture(url, mask) {
    const canvas = document.createElement('canvas');
    canvas.width = 0;
    canvas.height = 0;
    canvas.dataset.src = url;
    image(url).then((picture) => {
        canvas.width = picture.naturalWidth;
        canvas.height = picture.naturalHeight;
        const context = canvas.getContext('2d', { willReadFrequently: true });
        context.drawImage(picture, 0, 0);
        if (!mask)
            return;
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
        const data = pixels.data;
        for (let i = 0; i < data.length; i += 4)
            if (data[i] === mask[0] && data[i + 1] === mask[1] && data[i + 2] === mask[2])
                data[i + 3] = 0;
        context.putImageData(pixels, 0, 0);
        canvas.dispatchEvent(new Event('load'));
    }, () => {
        canvas.classList.add('missing');
    });
    return canvas;
}
