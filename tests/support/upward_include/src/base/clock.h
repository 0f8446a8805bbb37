#pragma once
// A base header that includes Qt: the layering check must refuse it.
#include <QString>
