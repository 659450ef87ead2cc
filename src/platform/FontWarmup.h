#pragma once

#include <QFont>
#include <QList>

#include <functional>

class QObject;

// The font configuration (every configuration file of the system's font
// service, read and parsed once per process) is the longest single step
// before the first text can be drawn. startFontWarmup() reads it on a worker
// thread while the application object is made; finishFontWarmup() waits for
// that thread. Start from one thread before any other waits; finish may be
// called from any threads, each as often as it likes. Without the font
// service's library they do nothing.
void startFontWarmup();
void finishFontWarmup();

// The fonts a view draws later in (a grid's bold titles), each loaded
// once `painted` has painted for the first time, after the events that
// paint let wait: what start-up shows is not held for them, and the first
// sheet that draws in them does not load their files. `fonts` is asked
// then, so that it gives the view's font as it then is.
void warmFontsAfterFirstPaint(QObject *painted, std::function<QList<QFont>()> fonts);
