#pragma once
// The server library: server location, this user's data folder, the mode switch-over.
#include "platform/vuzuzozuv/database.h"
#include "platform/vuzuzozuv/process.h"
#include "platform/vuzuzozuv/server.h"
