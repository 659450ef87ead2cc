#pragma once

// The font configuration (every configuration file of the system's font
// service, read and parsed once per process) is the longest single step
// before the first text can be drawn. startFontWarmup() reads it on a worker
// thread while the application object is made; finishFontWarmup() waits for
// that thread. Start from one thread before any other waits; finish may be
// called from any threads, each as often as it likes. Without the font
// service's library they do nothing.
void startFontWarmup();
void finishFontWarmup();
