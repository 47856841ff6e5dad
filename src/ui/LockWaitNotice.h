#pragma once

// While a save waits for another desk's lock, a small window says so (with the busy
// cursor) until the wait ends; the save then goes on or says it gave up.
void showLockWaits();
