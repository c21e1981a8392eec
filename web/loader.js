// The runtime's settings, ahead of the runtime in kolorvik.js (no optimizer
// touches them): the program's module is taken from the one fetch that
// index.html starts, and the page hears of a failure (the end it hears of
// from app/main_web.cpp).
var Module = {
  onAbort: (what) => KolorvikPage.failed(String(what)),
  // Compiled already (the usual case), it is instantiated at once and the
  // program builds its window in this same task, before the browser renders a
  // frame without it; otherwise as soon as the compilation ends.
  instantiateWasm: (imports, receive) => {
    let instance = null;
    if (window.kolorvikCompiled) {
      try {
        instance = new WebAssembly.Instance(window.kolorvikCompiled, imports);
      } catch (err) {
        instance = null;  // not allowed here: as below
      }
    }
    if (instance !== null) {
      receive(instance);
      return {};
    }
    const compiled = window.kolorvikWasm || Promise.reject(new Error('kolorvik.js runs only from index.html'));
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((made) => receive(made), (err) => KolorvikPage.failed(String(err)));
    return {};
  },
};
