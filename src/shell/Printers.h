// The printer for tax forms lives with printing; the shell restores it at start.
#pragma once
#include "printing/TaxFormPrinter.h"
