#pragma once

// Registers the input items (MultiTouchArea, MultiTouch, MultiTouchEvent, Accelerometer,
// AccelerometerReading, version 1.0) under the module uri. The application calls it once with "Lumo"
// before any QML document is loaded.
void registerInputTypes(const char* uri);
