import { render } from 'preact';
import { installGlobalStyles } from './globalStyles';

installGlobalStyles();

function App() {
  return <div style={{ color: '#fff6dc', background: '#0f0a06', flex: 1 }}>Rabenwort 2.0</div>;
}

render(<App />, document.getElementById('root')!);
