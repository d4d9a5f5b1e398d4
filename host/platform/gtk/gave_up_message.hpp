// What the player sees when the game crashed so often in a row that it is not started again.
#pragma once

namespace rw2 {

// Shows the message on the desktop and returns once it is dismissed; without a desktop it
// returns at once (the supervisor has said so on standard error).
void tell_player_game_gave_up();

}  // namespace rw2
