// The game's components register themselves with the engine from their own files.
namespace dulcino {
void LinkGame() {}
}  // namespace dulcino
