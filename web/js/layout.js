// The views' fit, asked for by any part of the page whose text above or
// beside the views changed its height (which moves them off whole device
// pixels): done once at the next display refresh for any number of asks.
// The views register how they fit.

const fitters = [];
let asked = false;

export const onFit = (fit) => fitters.push(fit);

export function fitSoon() {
  if (!asked) {
    asked = true;
    requestAnimationFrame(() => {
      asked = false;
      fitters.forEach((fit) => fit());
    });
  }
}
