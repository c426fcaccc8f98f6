// Headers nearly every translation unit includes; compiled once.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <string>
#include <vector>
#include <map>
#include <memory>
#include <functional>
#include <optional>
#include <stdexcept>
