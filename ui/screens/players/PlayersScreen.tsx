import type { JSX } from 'preact';
import { useEffect, useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { shortened, shownPlayerName } from '../../../rules';
import {
  addPlayer,
  choosePlayer,
  isStorageFull,
  loadEveryonesProgress,
  loadPlayers,
  PlayersRefusal,
  removePlayer,
  renamePlayer,
  type Player,
  type Players,
} from '../../../storage';
import { MessageBox, type MessageBoxProps } from '../../components/MessageBox';
import { RuneButton } from '../../components/RuneButton';
import { WoodCard } from '../../components/WoodCard';
import { NAME_TOO_LONG, PLAYERS_NOT_CHANGED } from '../../messages/storageMessages';
import { useNavigation } from '../../navigation/NavigationContext';
import { COLORS, SCROLLING_SCREEN } from '../../theme/theme';
import { TextField } from '../settings/TextField';
import { LIST_REFUSALS, NAME_PROBLEMS, removeQuestion } from './playersMessages';

const styles = {
  screen: SCROLLING_SCREEN,
  content: { padding: 12, display: 'flex', flexDirection: 'column', gap: 12 },
  title: { margin: '0 0 8px', color: COLORS.light, fontSize: 20, fontWeight: 900 },
  explain: { margin: '0 0 8px', color: COLORS.gold, fontSize: 14 },
  row: { display: 'flex', flexDirection: 'row', flexWrap: 'wrap', alignItems: 'center', columnGap: 10, borderBottom: `1px solid ${COLORS.usedKey}` },
  choose: { flex: '1 1 220px', minWidth: 0, display: 'flex', flexDirection: 'column' },
  label: { display: 'block', marginBottom: 10, color: COLORS.light, fontSize: 18, fontWeight: 900 },
  problem: { margin: '6px 0 0', color: COLORS.gold, fontSize: 14 },
  gap: { height: 10 },
} satisfies Record<string, JSX.CSSProperties>;

type Box = Omit<MessageBoxProps, 'onClose'>;

/** A name field with its button and, when the name will not do, why. */
function NameForm(props: { label: string; value: string; problem?: string; button: string; onChange: (text: string) => void; onSave: () => void; onCancel?: () => void }) {
  const fieldId = useId();
  const problemId = useId();
  // a row turned into a form for renaming takes the focus the pressed button had, as it is
  // drawn: keys typed right after the press go into the field, not to the page
  useLayoutEffect(() => {
    if (props.onCancel) document.getElementById(fieldId)?.focus();
  }, []);
  return (
    <div class="nameForm">
      <label class="label" for={fieldId} style={styles.label}>
        {props.label}
      </label>
      <TextField id={fieldId} value={props.value} placeholder="Name …" describedBy={props.problem ? problemId : undefined} onChange={props.onChange} />
      {props.problem && (
        <p id={problemId} class="problem" role="alert" style={styles.problem}>
          {props.problem}
        </p>
      )}
      <div class="gap" style={styles.gap} />
      <RuneButton title={props.button} onPress={props.onSave} />
      {props.onCancel && <RuneButton title="Abbrechen" onPress={props.onCancel} />}
    </div>
  );
}

/** One player: pressing the name lets them play; the other buttons name them to assistive technology. */
function PlayerRow(props: { player: Player; removable: boolean; onChoose: () => void; onRename: () => void; onRemove: () => void }) {
  const { player } = props;
  const nameId = useId();
  const shown = shownPlayerName(player.name);
  return (
    <div class="row player" data-current={player.current} style={styles.row}>
      <span id={nameId} hidden>
        {shown}
      </span>
      <div class="choose" style={styles.choose}>
        <RuneButton title={player.current ? `✓ ${shown} spielt` : `👤 ${shown}${player.damaged ? ' (beschädigt)' : ''}`} onPress={props.onChoose} />
      </div>
      <RuneButton title="✏️ Umbenennen" describedBy={nameId} onPress={props.onRename} />
      {props.removable && <RuneButton title="🗑️ Entfernen" describedBy={nameId} onPress={props.onRemove} />}
    </div>
  );
}

/** Who plays: choose a player, add one, rename or remove one (after asking). */
export default function PlayersScreen() {
  const { back } = useNavigation();
  const [players, setPlayers] = useState<Players | null>(null);
  const [remembered, setRemembered] = useState<ReadonlyMap<number, number>>(new Map());
  const [newName, setNewName] = useState('');
  const [addProblem, setAddProblem] = useState<string>();
  const [renaming, setRenaming] = useState<{ id: number; name: string; problem?: string } | null>(null);
  const [box, setBox] = useState<Box | null>(null);
  const open = useRef(true);

  const refreshCounts = () =>
    loadEveryonesProgress().then(
      (everyone) => {
        if (open.current) setRemembered(new Map(everyone.map(({ player, memories }) => [player.id, memories.length])));
      },
      () => undefined,
    );

  useEffect(() => {
    loadPlayers().then(
      (loaded) => {
        if (open.current) setPlayers(loaded);
      },
      () => undefined,
    );
    void refreshCounts();
    return () => {
      open.current = false;
    };
  }, []);

  /** Runs a change; a name that will not do goes to `onNameProblem`, any other refusal into a box. */
  const change = (operation: Promise<Players>, onNameProblem: (problem: string) => void, name = '') =>
    operation.then(
      (changed) => {
        if (!open.current) return false;
        setPlayers(changed);
        void refreshCounts();
        return true;
      },
      (error: unknown) => {
        if (!open.current) return false;
        if (error instanceof PlayersRefusal) {
          if (error.reason === 'empty' || error.reason === 'taken') onNameProblem(NAME_PROBLEMS[error.reason]);
          else setBox(LIST_REFUSALS[error.reason]);
        } else {
          setBox(isStorageFull(error) && shortened(name) !== name ? NAME_TOO_LONG : PLAYERS_NOT_CHANGED);
        }
        return false;
      },
    );

  const add = () =>
    change(addPlayer(newName), setAddProblem, newName).then((added) => {
      if (!added) return;
      setNewName('');
      setAddProblem(undefined);
    });

  const rename = () => {
    if (!renaming) return;
    const { id, name } = renaming;
    void change(renamePlayer(id, name), (problem) => setRenaming({ id, name, problem }), name).then((renamed) => {
      if (renamed) setRenaming(null);
    });
  };

  // the chosen player plays from the home screen, which shows their name
  const choose = (player: Player) =>
    change(choosePlayer(player.id), () => undefined).then((chosen) => {
      if (chosen) back();
    });

  const askRemove = (player: Player) =>
    setBox({
      ...removeQuestion(player.name, remembered.get(player.id) ?? 0),
      confirm: {
        title: '🗑️ Entfernen',
        onConfirm: () => {
          setBox(null);
          void change(removePlayer(player.id), () => undefined);
        },
      },
    });

  return (
    <div class="screen players" style={styles.screen}>
      <div class="content" style={styles.content}>
        <WoodCard name="card listCard">
          <h2 class="title" style={styles.title}>
            Spieler auf diesem Computer
          </h2>
          <p class="explain" style={styles.explain}>
            Jeder Spieler hat seinen eigenen Namen, seine Einstellungen und seinen Lernstand. Die Highscores und die eigenen Wortlisten teilen sich alle.
          </p>
          {players?.all.map((player) =>
            renaming?.id === player.id ? (
              <NameForm
                key={player.id}
                label={`„${shownPlayerName(player.name)}“ umbenennen`}
                value={renaming.name}
                problem={renaming.problem}
                button="💾 Speichern"
                onChange={(name) => setRenaming({ id: player.id, name })}
                onSave={rename}
                onCancel={() => setRenaming(null)}
              />
            ) : (
              <PlayerRow
                key={player.id}
                player={player}
                removable={players.all.length > 1}
                onChoose={() => (player.current ? back() : void choose(player))}
                onRename={() => setRenaming({ id: player.id, name: player.name })}
                onRemove={() => askRemove(player)}
              />
            ),
          )}
        </WoodCard>
        <WoodCard name="card addCard">
          <NameForm
            label="Neuer Spieler"
            value={newName}
            problem={addProblem}
            button="➕ Hinzufügen"
            onChange={(name) => {
              setNewName(name);
              setAddProblem(undefined);
            }}
            onSave={() => void add()}
          />
        </WoodCard>
      </div>
      {box && <MessageBox key={box.title} {...box} onClose={() => setBox(null)} />}
    </div>
  );
}
