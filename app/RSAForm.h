// The main window TRSATest; it lives in window/.
#pragma once

#include "window/RSAForm.h"
