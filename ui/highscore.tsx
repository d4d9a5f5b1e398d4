// Placeholder until the screen is built.
export default function HighscoresScreen() {
  return <div class="screen">highscore</div>;
}
