#pragma once
// How far apart an axis writes its labels.

// The step between labelled values of an axis over `span` that keeps every label a whole
// number and distinct: 1, 2 or 5 times a power of ten, the smallest that needs at most
// maxSteps steps.
int wholeLabelStep(double span, int maxSteps);
