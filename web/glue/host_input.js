// Added to the module's script (--post-js): Module.kestrowInput(bytes) hands
// the engine a Uint8Array of its standard input, copied into the module's
// memory and passed with its length so that every byte arrives as it was
// sent; Module.kestrowInput(null) ends the input. Either wakes a one-thread
// engine that sleeps until input arrives (web/glue/event_loop_yield.cpp).
// Called directly, not through ccall: while the one-thread engine is
// suspended, ccall would take over the promise of its main's result.
Module['kestrowInput'] = function (bytes) {
  if (bytes === null) {
    _kestrow_end_input();
  } else {
    var pointer = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, pointer);
    _kestrow_push_input(pointer, bytes.length);
    _free(pointer);
  }
  if (Module['kestrowInputArrived']) Module['kestrowInputArrived']();
};
