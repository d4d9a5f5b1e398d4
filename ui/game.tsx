// Placeholder until the screen is built.
export default function GameScreen() {
  return <div class="screen">game</div>;
}
