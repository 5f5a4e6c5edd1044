#pragma once

// Every record of the bus's `Ui` channel. A field that points to something neither owns nor copies it.

#include "client/net/bus/battle_view_events.h"
#include "client/net/bus/screen_events.h"
#include "client/net/bus/session_events.h"
