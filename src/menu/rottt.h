// A placeholder component that scenes carry; it has no behaviour.
#pragma once

#include "platform/engine/component.h"

class rottt : public engine::Component {};
