// A read-only handle for the page's browser tests and benchmark
// (self.fizeauTest), which nothing of the page reads: what a test compares
// with what the page shows, and which the page does not show itself.
import * as address from './address.js';
import * as charts from './charts.js';
import * as classroom from './classroom.js';
import * as graph from './graph.js';
import * as model from './model.js';
import * as share from './share.js';
import * as state from './state.js';
import { t } from './strings.js';

Object.defineProperty(self, 'fizeauTest', {
  value: Object.freeze({
    // The scene's address (with the step shown when `withFrame`), and the one the QR and embed codes give.
    sceneAddress: (withFrame) => address.sceneAddress(withFrame),
    shareAddress: () => share.shareAddress(),
    // The step of the picture shown (-1: none).
    shownFrame: () => model.shownFrame(),
    // A prediction's speed, as the module gives it (model.js's predictedOverC).
    predictedOverC: (prediction, sense, water, thousandths, wavelength = 0) =>
      model.predictedOverC(prediction, sense, water, thousandths, wavelength),
    // A prediction's curve, as the plot draws it (model.js's predictionCurve).
    predictionCurve: (prediction, sense, thousandths, fastest, steps, wavelength = 0) =>
      model.predictionCurve(prediction, sense, thousandths, wavelength, fastest, steps),
    // The labelled picture's strip as the module lays it out, and a text in the page's language.
    labelStrip: (width) => model.labelStrip(width),
    t: (key, values) => t(key, values),
    // The position graph's lines, and the tracks' colours of the page's pictures.
    graphShown: () => graph.shown(),
    trackColours: () => [...charts.TRACK_COLOURS],
    // The drag plot of the last complete measurement as the module composed it (null: none).
    measuredPlot: () => state.get().measured?.plot ?? null,
    // What the classroom view's canvas shows: the places and sizes it drew
    // (CSS pixels from the canvas's top left corner) and its pixels per CSS pixel.
    classroomShown: () => classroom.shown(),
    // Another instance of the module, for the benchmark's frames without the page.
    newInstance: () => model.newInstance(),
  }),
});
