// The page's state in one place, with its subscribers: the scene's settings
// as the fields hold them, the playback, the presentation (Present, the
// embed, the sheet open, the close-ups' tracks), the language and the last
// measurement. The parts of the page that show it (the address, the QR and
// embed codes, the readouts, the explanation, the position graph) subscribe
// to the keys they show and follow every change as it is made: nothing
// polls, and each is written in one place.

const state = {
  // The inputs by name, once the model runs: { values, texts, defaults },
  // each by the input's name (values as the module reads the field, texts
  // the value's own text: "1.333"; defaults the inputs' defaults).
  scene: null,
  language: null, // the page's language, once chosen
  playing: true,
  seekTarget: null, // the step being reached in slices, or null
  // The picture shown: { frame, time } (frame -1: none), a new object for
  // every picture, so that its subscribers hear each one.
  shown: null,
  present: false,
  viewKind: 'classroom', // the view shown: the classroom view or the exact views ('exact')
  embed: false, // the page in another site's frame
  sheet: null, // the printable sheet open: worksheet, answers or notes; or null
  tracks: [1, 3], // the tracks the upper and lower close-ups follow
  measured: null, // the last complete measurement: { settings, results, plot, header }
  measureEnd: null, // how the last measurement that did not complete ended: { error }
};

const subscribers = [];

// The state as it stands (read only: changes go through set).
export const get = () => state;

// Changes the keys of `changes`; each subscriber to a key whose value
// changed hears it once, in the order they subscribed, at once.
export function set(changes) {
  const changed = [];
  for (const [key, value] of Object.entries(changes)) {
    if (!Object.hasOwn(state, key)) {
      throw new Error(`the page has no state ${key}`);
    }
    if (state[key] !== value) {
      state[key] = value;
      changed.push(key);
    }
  }
  if (changed.length === 0) {
    return;
  }
  for (const subscriber of subscribers.slice()) {
    if (subscriber.keys.some((key) => changed.includes(key)) && subscribers.includes(subscriber)) {
      subscriber.listener(state, changed);
    }
  }
}

// `listener(state, changed)` runs after every change of one of `keys`
// (changed: the keys that changed); returns the function that ends the
// subscription.
export function subscribe(keys, listener) {
  const subscriber = { keys, listener };
  subscribers.push(subscriber);
  return () => {
    const at = subscribers.indexOf(subscriber);
    if (at >= 0) subscribers.splice(at, 1);
  };
}
