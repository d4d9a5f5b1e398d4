// Placeholder until the screen is built.
export default function SettingsScreen() {
  return <div class="screen">settings</div>;
}
